/*
 * These tests pin which font families FontLibrary lists for each Section, how a family answers a
 * search text, and which faces the comparison list takes. The section tests copy real DejaVu files
 * into a temporary home, hand the folders and single files to a library through its state, and
 * wait for the scan before they read families(section). That wait matters because the lists stay
 * empty until a scan has finished. The search and comparison tests need neither disk nor scan and
 * work on faces built by hand.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"

#include "LibraryFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

using Section = FontLibrary::Section;
using Kind = Section::Kind;

// Keeps the order of the families, so comparing the result with a list checks the sorting as well
// as the membership.
QStringList names(const QList<FontFamily>& families)
{
    QStringList found;
    for (const FontFamily& family : families)
        found.append(family.name);
    return found;
}

// The PostScript name doubles as the file name, so faces with different PostScript names also get
// different URLs. The values are passed by position and have to follow the order of FontFace's
// members. No such file is created.
FontFace face(const QString& family, const QString& style, const QString& postScript, double weight = 0,
              bool italic = false)
{
    return {fileURL(u"/fonts/"_s + postScript + u".otf"_s), 0, family, style, postScript, weight, italic, false,
            u"OTF"_s};
}

// Adds the bold and the mono font to the fixture's sans and serif. Sans and bold belong to one
// family, DejaVu Sans, which lets a test spread a single family over several files or folders.
class FontSectionContents : public test::LibraryFixture {
protected:
    void SetUp() override
    {
        // A skip in the base returns only from the base's SetUp, so the lines below still run;
        // googletest leaves out the test body in either case.
        LibraryFixture::SetUp();
        bold = test::dejavu("DejaVuSans-Bold.ttf");
        mono = test::dejavu("DejaVuSansMono.ttf");
        if (bold.isEmpty() || mono.isEmpty())
            GTEST_SKIP() << "fonts-dejavu-core is not installed.";
    }
    // A library watching `folders`, its single files `files`, scanned.
    std::unique_ptr<FontLibrary> scanned(const QStringList& folders, const QStringList& files = {},
                                         const QStringList& builtIn = {})
    {
        auto fonts = library(builtIn);
        // Starts from the library's own state, so that only the two lists change and the rest
        // keeps its values.
        FontLibraryState state = fonts->state();
        state.folders = folders;
        state.files = files;
        fonts->setState(state);
        fonts->rescan();
        finishScan(*fonts);
        return fonts;
    }

    QByteArray bold;
    QByteArray mono;
};

TEST_F(FontSectionContents, NothingIsListedBeforeTheFirstScan)
{
    temp.file(u"Fonts/Sans.ttf"_s, sans);
    auto fonts = library();
    fonts->addFolder(fileURL(temp / u"Fonts"_s));
    for (const Section& section : {Section::of(Kind::all), Section::of(Kind::active), Section::of(Kind::inactive),
                                   Section::ofFolder(fileURL(temp / u"Fonts"_s))})
        EXPECT_TRUE(fonts->families(section).isEmpty());
    finishScan(*fonts);
    EXPECT_EQ(names(fonts->families(Section::of(Kind::all))), QStringList{u"DejaVu Sans"_s});
}

// Recent lists the family noted last first: after Sans, Mono and Serif the order is Serif, Mono,
// Sans, and without the deleted Mono it is Serif, Sans. The collection shrinks from two families
// to one in the same way, and a collection nobody created lists nothing.
TEST_F(FontSectionContents, RecentAndCollectionsFollowTheirListsSkippingFamiliesThatWent)
{
    temp.file(u"Fonts/Sans.ttf"_s, sans);
    temp.file(u"Fonts/Serif.ttf"_s, serif);
    const QString monoFile = temp.file(u"Fonts/Mono.ttf"_s, mono);
    auto fonts = scanned({temp / u"Fonts"_s});
    fonts->noteRecent(u"DejaVu Sans"_s);
    fonts->noteRecent(u"DejaVu Sans Mono"_s);
    fonts->noteRecent(u"DejaVu Serif"_s);
    fonts->createCollection(u"Work"_s);
    fonts->addToCollection(u"DejaVu Sans Mono"_s, u"Work"_s);
    fonts->addToCollection(u"DejaVu Sans"_s, u"Work"_s);
    // Deleted only after the lists name the family, so the next scan leaves entries that match no
    // family.
    QFile::remove(monoFile);
    fonts->rescan();
    finishScan(*fonts);
    EXPECT_EQ(names(fonts->families(Section::of(Kind::recent))), (QStringList{u"DejaVu Serif"_s, u"DejaVu Sans"_s}));
    EXPECT_EQ(fonts->state().recent.size(), 3) << "the entry stays";
    EXPECT_EQ(names(fonts->families(Section::ofCollection(u"Work"_s))), QStringList{u"DejaVu Sans"_s});
    EXPECT_TRUE(fonts->families(Section::ofCollection(u"None"_s)).isEmpty());
}

// One mark goes by the family name, the other by the PostScript name of a face in that same
// family.
TEST_F(FontSectionContents, AFavouriteByNameAndByFaceIsListedOnce)
{
    temp.file(u"Fonts/Sans.ttf"_s, sans);
    temp.file(u"Fonts/Serif.ttf"_s, serif);
    auto fonts = scanned({temp / u"Fonts"_s});
    fonts->toggleFavorite(u"DejaVu Sans"_s);
    FontFace starred;
    starred.postScript = u"DejaVuSans"_s;
    fonts->toggleFavoriteFace(starred);
    EXPECT_EQ(names(fonts->families(Section::of(Kind::favorites))), QStringList{u"DejaVu Sans"_s});
}

// Of the two DejaVu Sans files only the regular one is activated, which is enough to list the
// family as active and keep it out of the inactive ones. DejaVu Sans Mono is never activated here;
// it counts because its file lies in the system folder.
TEST_F(FontSectionContents, APartlyActiveFamilyIsActiveAndASystemFaceMakesItSo)
{
    const QString regular = temp.file(u"Fonts/Sans.ttf"_s, sans);
    temp.file(u"Fonts/Sans-Bold.ttf"_s, bold);
    temp.file(u"Fonts/Serif.ttf"_s, serif);
    // Fonts the user keeps in the user's own font folder are the system's.
    const QString system = XdgFolders::dataHome() + u"/fonts"_s;
    // QFile::copy creates no missing folders, so the target folder has to be there first.
    QDir().mkpath(system + u"/Sub"_s);
    QFile::copy(u"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"_s, system + u"/Sub/Mono.ttf"_s);
    auto fonts = scanned({temp / u"Fonts"_s}, {system + u"/Sub/Mono.ttf"_s});
    fonts->setActive(true, QList<QUrl>{fileURL(regular)});
    EXPECT_EQ(names(fonts->families(Section::of(Kind::active))), (QStringList{u"DejaVu Sans"_s, u"DejaVu Sans Mono"_s}));
    EXPECT_EQ(names(fonts->families(Section::of(Kind::inactive))), QStringList{u"DejaVu Serif"_s});
    // The path alone decides, as no x.ttf exists here. “fontsOld” begins with the same letters but
    // is a different folder, and the folder itself is not a font inside it.
    EXPECT_TRUE(fonts->isSystemFont(fileURL(system + u"/Sub/x.ttf"_s)));
    EXPECT_FALSE(fonts->isSystemFont(fileURL(system + u"Old/x.ttf"_s)));
    EXPECT_FALSE(fonts->isSystemFont(fileURL(system)));
    EXPECT_FALSE(fonts->isAnyActive({}));
}

// DejaVu Sans has its regular face in Fonts and its bold face in google-fonts, so it is listed for
// both: one face under the place is enough.
TEST_F(FontSectionContents, FoldersFilesAndGoogleListWhatLiesUnderThem)
{
    temp.file(u"Fonts/Sans.ttf"_s, sans);
    temp.file(u"Fonts2/Serif.ttf"_s, serif);
    const QString single = temp.file(u"Single/Mono.ttf"_s, mono);
    temp.file(u"google-fonts/Bold/Bold.ttf"_s, bold);
    auto fonts = scanned({temp / u"Fonts"_s, temp / u"Fonts2"_s}, {single}, {temp / u"google-fonts"_s});
    // Fonts is also the beginning of the text Fonts2, so a bare prefix comparison would list
    // DejaVu Serif here too.
    EXPECT_EQ(names(fonts->families(Section::ofFolder(fileURL(temp / u"Fonts"_s)))), QStringList{u"DejaVu Sans"_s});
    EXPECT_EQ(names(fonts->families(Section::ofFolder(fileURL(temp / u"Fonts2"_s)))), QStringList{u"DejaVu Serif"_s});
    EXPECT_EQ(names(fonts->families(Section::of(Kind::files))), QStringList{u"DejaVu Sans Mono"_s});
    EXPECT_EQ(names(fonts->families(Section::of(Kind::google))), QStringList{u"DejaVu Sans"_s});
}

// Only direct children count: A appears once and A/B not at all, c.ttf adds no folder, and Empty
// is left out. Font 9 comes before Font 10 because the digits are compared as a number; plain text
// order would turn them round.
TEST_F(FontSectionContents, SubfoldersAreThoseWithFontsBelowThemInTheLocalizedOrder)
{
    temp.file(u"Fonts/A/x.ttf"_s, sans);
    temp.file(u"Fonts/A/B/y.ttf"_s, serif);
    temp.file(u"Fonts/c.ttf"_s, mono);
    temp.file(u"Fonts/Font 10/z.ttf"_s, bold);
    temp.file(u"Fonts/Font 9/z.ttf"_s, bold);
    temp.folder(u"Fonts/Empty"_s);
    auto fonts = scanned({temp / u"Fonts"_s});
    const QList<QUrl> found = fonts->subfolders(fileURL(temp / u"Fonts"_s));
    EXPECT_EQ(found, (QList<QUrl>{fileURL(temp / u"Fonts/A"_s), fileURL(temp / u"Fonts/Font 9"_s),
                                  fileURL(temp / u"Fonts/Font 10"_s)}));
}

// “ bold ” becomes “bold”, which is found inside “semibold italic”. A text that is empty after
// trimming matches every family, as the tab and the null string show.
TEST(FontSearch, TrimmedLowerCasedTextIsLookedForInTheNameAndTheStyles)
{
    const FontFamily inter{u"Inter Display"_s, {face(u"Inter Display"_s, u"SemiBold Italic"_s, u"InterDisplay-SBI"_s)}};
    const FontFamily roboto{u"Roboto"_s, {face(u"Roboto"_s, u"Regular"_s, u"Roboto-Regular"_s)}};
    EXPECT_TRUE(inter.matches(u" bold "_s));
    EXPECT_FALSE(roboto.matches(u" bold "_s));
    EXPECT_TRUE(inter.matches(u"inter"_s));
    EXPECT_TRUE(roboto.matches(u" \t "_s));
    EXPECT_TRUE(roboto.matches(QString()));
    EXPECT_FALSE(inter.matches(u"display bold"_s)) << "one substring, no words";
}

// Starred faces keep the order of the given names, so A-Bold precedes A-Light although the family
// lists them the other way. They cover A, B is represented by its Regular, and C is dropped
// because no family has that name.
TEST(ComparisonList, StarredFacesFirstThenARepresentativeForEachFamilyWithoutOne)
{
    const QList<FontFamily> families{
        {u"A"_s, {face(u"A"_s, u"Light"_s, u"A-Light"_s, -0.4), face(u"A"_s, u"Regular"_s, u"A-Regular"_s),
                  face(u"A"_s, u"Bold"_s, u"A-Bold"_s, 0.4)}},
        {u"B"_s, {face(u"B"_s, u"Regular"_s, u"B-Regular"_s), face(u"B"_s, u"Bold"_s, u"B-Bold"_s, 0.4)}},
    };
    const QList<FontFace> compared =
        FontLibrary::comparisonFaces({u"A-Bold"_s, u"A-Light"_s}, {u"A"_s, u"B"_s, u"C"_s}, families);
    QStringList postScripts;
    for (const FontFace& one : compared)
        postScripts.append(one.postScript);
    EXPECT_EQ(postScripts, (QStringList{u"A-Bold"_s, u"A-Light"_s, u"B-Regular"_s}));

    // A starred face no scan carries any more covers nothing.
    const QList<FontFace> vanished = FontLibrary::comparisonFaces({u"A-Gone"_s}, {u"A"_s}, families);
    ASSERT_EQ(vanished.size(), 1);
    // A-Light stands first in the family, so the representative is not simply the first face: the
    // upright face of weight 0 wins over the one of -0.4.
    EXPECT_EQ(vanished[0].postScript, u"A-Regular"_s);
    EXPECT_TRUE(FontLibrary::comparisonFaces({}, {}, families).isEmpty());
}

} // namespace
} // namespace tarnwick
