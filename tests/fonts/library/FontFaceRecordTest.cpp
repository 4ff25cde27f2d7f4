/*
 * Checks how the saved state of the font library is read, rejected and written back, and how a
 * single face answers for its weight class, order and identity. The state tests put raw JSON in
 * the fixture's state file and ask library() for the result, so calling library() again after a
 * write is how they read the file anew. Other tests work on hand-built faces, one reads real
 * DejaVu fonts, and the last follows the scanning signal through two overlapping scans.
 */
#include "fonts/library/FontLibrary.h"
#include "platform/files/NativePath.h"
#include "platform/fonts/FontDescriptors.h"
#include "support/EventLoop.h"

#include "LibraryFixture.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Path, family and format are fixed, so two faces made here can differ in index, style, weight and
// slant, and in the PostScript name, which follows the style: "Bold" gives "Family-Bold".
FontFace face(const QString& style, double weight, bool italic, int index = 0)
{
    return {fileURL(u"/fonts/Family.ttc"_s), index, u"Family"_s, style, u"Family-"_s + style, weight, italic, false,
            u"TTC"_s};
}

QStringList styles(const QList<FontFace>& faces)
{
    QStringList found;
    for (const FontFace& one : faces)
        found.append(one.style);
    return found;
}

// Both helpers look at the disk and not at a library, so they show what was really written or
// moved aside.
class FontFaceRecord : public test::LibraryFixture {
protected:
    QByteArray stateBytes() const
    {
        // A file that cannot be opened gives empty bytes, which parse to an object without keys,
        // so the key comparison fails plainly.
        QFile file(stateFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList setAside() const
    {
        return QDir(QFileInfo(stateFile()).path()).entryList({u"fonts.json.bad-*"_s}, QDir::Files);
    }
};

// The tests below cut out or swap exact pieces of this text, so its spacing and spelling matter: a
// piece that no longer matches would leave the state undamaged.
const QByteArray kFullState = R"({"folders":["/f"],"files":["/x.ttf"],"activated":["/x.ttf"],"favorites":["Inter"],
"collections":{"Work":["Inter","Roboto"]},"collectionOrder":["Work"],"recent":["Roboto"],
"previewText":"Hello","previewSize":30.5,"favoriteFaces":["Inter-Bold"]})";

TEST_F(FontFaceRecord, EveryKeyIsReadAndFavoriteFacesMayBeMissingOrNull)
{
    writeState(kFullState);
    FontLibraryState full = library()->state();
    EXPECT_EQ(full.folders, QStringList{u"/f"_s});
    EXPECT_EQ(full.collections.value(u"Work"_s), (QStringList{u"Inter"_s, u"Roboto"_s}));
    EXPECT_EQ(full.previewText, u"Hello"_s);
    EXPECT_EQ(full.previewSize, 30.5);
    EXPECT_EQ(full.favoriteFaces, QStringList{u"Inter-Bold"_s});

    // The first pass sets the key to null and the second removes it together with its leading
    // comma, so both texts stay valid JSON.
    for (const QByteArray& faces : {QByteArray(R"(,"favoriteFaces":null)"), QByteArray()}) {
        QByteArray without = kFullState;
        without.replace(R"(,"favoriteFaces":["Inter-Bold"])", faces);
        writeState(without);
        const FontLibraryState read = library()->state();
        // No value is kept apart from an empty list, which is why this tests for presence and not
        // for emptiness.
        EXPECT_FALSE(read.favoriteFaces) << without.toStdString();
        EXPECT_EQ(read.recent, QStringList{u"Roboto"_s});
    }
    EXPECT_TRUE(setAside().isEmpty());
}

TEST_F(FontFaceRecord, AFileMissingARequiredKeyOrOfTheWrongTypeIsSetAsideAndTheDefaultsUsed)
{
    // Each pair is a piece of the full state and what replaces it: a key gone, a string for a
    // number, a number inside a list of paths, a list for an object, a string for a list, and text
    // that is no JSON.
    const std::vector<std::pair<QByteArray, QByteArray>> damages{
        {R"("recent":["Roboto"],)", ""},
        {R"("previewSize":30.5)", R"("previewSize":"30")"},
        {R"("files":["/x.ttf"])", R"("files":[1])"},
        {R"("collections":{"Work":["Inter","Roboto"]})", R"("collections":["Work"])"},
        {R"("favoriteFaces":["Inter-Bold"])", R"("favoriteFaces":"Inter-Bold")"},
        {kFullState, "{not json"},
    };
    for (const auto& [from, to] : damages) {
        QByteArray damaged = kFullState;
        damaged.replace(from, to);
        // Guards the table above: a piece that matched nothing would hand the library a good file
        // and test nothing.
        ASSERT_NE(damaged, kFullState);
        writeState(damaged);
        auto fonts = library();
        EXPECT_EQ(fonts->state(), FontLibraryState()) << damaged.toStdString();
        ASSERT_EQ(setAside().size(), 1) << damaged.toStdString();
        QFile aside(QFileInfo(stateFile()).path() + u'/' + setAside().front());
        ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
        EXPECT_EQ(aside.readAll(), damaged) << "what the user had is kept";
        // The count of files set aside is checked as one in each round, so this round's file has
        // to go before the next damage.
        aside.remove();
        // The next save writes a fresh file beside the one set aside.
        fonts->save();
        EXPECT_EQ(library()->state(), FontLibraryState());
    }
}

TEST_F(FontFaceRecord, AFileOfTheFirstVersionReadsWithTheDefaultsForTheRest)
{
    // Here the later keys are all missing together and the file is accepted, while the test above
    // shows that a file missing just "recent" is set aside.
    writeState(R"({"files":["/a.ttf"],"folders":["/Fonts"],"activated":["/a.ttf"]})");
    const FontLibraryState read = library()->state();
    EXPECT_EQ(read.files, QStringList{u"/a.ttf"_s});
    EXPECT_EQ(read.folders, QStringList{u"/Fonts"_s});
    EXPECT_EQ(read.activated, QStringList{u"/a.ttf"_s});
    EXPECT_EQ(read.previewText, u"The quick brown fox jumps over the lazy dog"_s);
    // Even "files" and "activated" may be missing as long as "folders" is there without the later
    // keys.
    writeState(R"({"folders":["/Fonts"]})");
    EXPECT_EQ(library()->state().folders, QStringList{u"/Fonts"_s}) << "as the first version read it";
    EXPECT_TRUE(setAside().isEmpty());
}

TEST_F(FontFaceRecord, TheDefaultStateIsSavedWithEveryKeyButFavoriteFaces)
{
    const FontLibraryState defaults;
    EXPECT_EQ(defaults.previewText, u"The quick brown fox jumps over the lazy dog"_s);
    EXPECT_EQ(defaults.previewSize, 42.0);
    library()->save();
    // Favorite faces have no value in the default state and are left out, not written as null, so
    // nine keys remain.
    const QJsonObject saved = QJsonDocument::fromJson(stateBytes()).object();
    QStringList keys = saved.keys();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{u"activated"_s, u"collectionOrder"_s, u"collections"_s, u"favorites"_s, u"files"_s,
                                 u"folders"_s, u"previewSize"_s, u"previewText"_s, u"recent"_s}));
    EXPECT_FALSE(stateBytes().contains('\n')) << "compact";
    // This text has line breaks and a save is compact, so the round trip is compared as states and
    // not as bytes.
    writeState(kFullState);
    const FontLibraryState full = library()->state();
    library()->save();
    EXPECT_EQ(library()->state(), full) << "a save reads back as it was";
}

TEST(FontFaceRecordWeights, TheWeightClassIsTheNearestReferenceTheLighterAtATie)
{
    // A tie goes to the lighter class: 0.115 is halfway between 400 at 0.0 and 500 at 0.23 and
    // gives 400. The value 0.6 is nearer to 900 at 0.62 than to 800 at 0.56, and -1.0, below the
    // lightest reference, still gives 100.
    const std::vector<std::pair<double, int>> cases{{-1.0, 100}, {-0.5, 200}, {0.115, 400}, {0.0, 400},
                                                    {0.5, 800},  {0.6, 900},  {1.0, 900},   {0.23, 500}};
    for (const auto& [weight, weightClass] : cases)
        EXPECT_EQ(face(u"X"_s, weight, false).weightClass(), weightClass) << weight;
}

TEST(FontFaceRecordWeights, AnOS2WeightClassMapsLinearlyBetweenTheReferencePoints)
{
    // Between two references the weight is interpolated: 450 is halfway from 0.0 to 0.23, so
    // 0.115. Outside 100 to 900 the end values hold, so 1 gives -0.8 and 1000 gives 0.62.
    const std::vector<std::pair<int, double>> cases{{1, -0.8},   {100, -0.8}, {250, -0.5}, {400, 0.0}, {450, 0.115},
                                                    {700, 0.4},  {850, 0.59}, {900, 0.62}, {1000, 0.62}};
    for (const auto& [weightClass, weight] : cases)
        EXPECT_NEAR(FontDescriptors::weightOfClass(weightClass), weight, 1e-9) << weightClass;
}

TEST(FontFaceRecordOrder, LighterFirstThenUprightThenStyleByCodePoints)
{
    QList<FontFace> faces{face(u"Bold"_s, 0.4, false), face(u"Italic"_s, 0.0, true), face(u"Regular"_s, 0.0, false),
                          face(u"Book"_s, 0.0, false)};
    // Regular stands before Book in the input, so a stable sort alone would leave them that way
    // round; their swap shows that the style text decides once weight and slant are equal.
    std::stable_sort(faces.begin(), faces.end(), [](const FontFace& a, const FontFace& b) { return a.precedes(b); });
    EXPECT_EQ(styles(faces), (QStringList{u"Book"_s, u"Regular"_s, u"Italic"_s, u"Bold"_s}));
    // A face must not precede its equal: the standard sorts need a strict order, and their
    // behavior is undefined without one.
    EXPECT_FALSE(face(u"Same"_s, 0, false).precedes(face(u"Same"_s, 0, false)));
}

TEST(FontFaceRecordOrder, TheRepresentativeIsUprightRegularElseTheNearestTheEarlierAtATie)
{
    // Light and Bold are both 0.4 away from regular, so the one listed first wins. Italic has the
    // regular weight exactly but loses to the upright faces.
    const FontFamily lightFirst{u"Family"_s,
                                {face(u"Light"_s, -0.4, false), face(u"Italic"_s, 0.0, true), face(u"Bold"_s, 0.4, false)}};
    EXPECT_EQ(lightFirst.representative().style, u"Light"_s);
    // Being upright counts before weight: Text at 0.04 is chosen over an Italic at exactly 0.0
    // that is listed first.
    const FontFamily nearlyRegular{u"Family"_s, {face(u"Italic"_s, 0.0, true), face(u"Text"_s, 0.04, false)}};
    EXPECT_EQ(nearlyRegular.representative().style, u"Text"_s);
    // With no upright face left, the distance from regular decides, and 0.0 beats -0.4 although it
    // comes second.
    const FontFamily italicsOnly{u"Family"_s, {face(u"Light Italic"_s, -0.4, true), face(u"Italic"_s, 0.0, true)}};
    EXPECT_EQ(italicsOnly.representative().style, u"Italic"_s);
}

TEST(FontFaceRecordIdentity, TwoFacesOfOneCollectionDifferByIndexAndId)
{
    const FontFace first = face(u"Regular"_s, 0, false, 0);
    FontFace third = first;
    third.index = 2;
    EXPECT_NE(first, third);
    // The id is the path, a number sign and the index, so members of one collection file stay
    // apart.
    EXPECT_EQ(first.id(), u"/fonts/Family.ttc#0"_s);
    EXPECT_EQ(third.id(), u"/fonts/Family.ttc#2"_s);
    FontFace negativeZero = first;
    // Negative zero equals zero but has other bits. Equal faces must hash alike or a QSet or QHash
    // would hold both, so the hash cannot rest on the raw bits of the weight.
    negativeZero.weight = -0.0;
    EXPECT_EQ(negativeZero, first);
    EXPECT_EQ(qHash(negativeZero), qHash(first));
}

TEST(FontFaceRecordIdentity, SectionsAndRevealsCompareByCaseAndPayload)
{
    using Section = FontLibrary::Section;
    EXPECT_EQ(Section::ofCollection(u"Work"_s), Section::ofCollection(u"Work"_s));
    EXPECT_NE(Section::ofCollection(u"Work"_s), Section::ofCollection(u"Home"_s));
    EXPECT_NE(Section::of(Section::Kind::all), Section::of(Section::Kind::recent));
    EXPECT_EQ(qHash(Section::ofFolder(fileURL(u"/F"_s))), qHash(Section::ofFolder(fileURL(u"/F"_s))));
    const FontLibrary::Reveal one{.section = Section::of(Section::Kind::favorites), .family = u"Inter"_s};
    // A copy keeps the id and is therefore equal; a fresh id alone makes two requests for the same
    // family and section differ.
    FontLibrary::Reveal two = one;
    EXPECT_EQ(one, two);
    two.id = QUuid::createUuid();
    EXPECT_NE(one, two) << "each request is its own";
}

TEST_F(FontFaceRecord, DescriptorsGiveWeightSlantPitchAndNamesOfRealFaces)
{
    struct Case {
        const char* file;
        QString family, style, postScript;
        int weightClass;
        bool italic, monospaced;
    };
    // The expected class is worked back from the weight the descriptor gives, so these rows also
    // check that 200, 400 and 700 survive the way from class to weight and back.
    const std::vector<Case> cases{
        {"DejaVuSans.ttf", u"DejaVu Sans"_s, u"Book"_s, u"DejaVuSans"_s, 400, false, false},
        {"DejaVuSans-Bold.ttf", u"DejaVu Sans"_s, u"Bold"_s, u"DejaVuSans-Bold"_s, 700, false, false},
        {"DejaVuSans-ExtraLight.ttf", u"DejaVu Sans"_s, u"ExtraLight"_s, u"DejaVuSans-ExtraLight"_s, 200, false, false},
        {"DejaVuSerif-Italic.ttf", u"DejaVu Serif"_s, u"Italic"_s, u"DejaVuSerif-Italic"_s, 400, true, false},
        {"DejaVuSansMono-BoldOblique.ttf", u"DejaVu Sans Mono"_s, u"Bold Oblique"_s, u"DejaVuSansMono-BoldOblique"_s,
         700, true, true},
    };
    for (const Case& expected : cases) {
        const QByteArray bytes = test::dejavu(expected.file);
        if (bytes.isEmpty())
            GTEST_SKIP() << "fonts-dejavu is not installed.";
        const QList<FontFace> faces = FontLibrary::faces(fileURL(temp.file(QString::fromUtf8(expected.file), bytes)));
        // The checks below index the first face, so an empty result has to stop the test here.
        ASSERT_EQ(faces.size(), 1) << expected.file;
        EXPECT_EQ(faces[0].family, expected.family);
        EXPECT_EQ(faces[0].style, expected.style);
        EXPECT_EQ(faces[0].postScript, expected.postScript);
        EXPECT_EQ(faces[0].weightClass(), expected.weightClass) << expected.file;
        EXPECT_EQ(faces[0].italic, expected.italic) << expected.file;
        EXPECT_EQ(faces[0].monospaced, expected.monospaced) << expected.file;
        EXPECT_EQ(faces[0].format, u"TTF"_s);
    }
}

TEST_F(FontFaceRecord, ScanningSetTwiceNotifiesOnceAndClearsWhenTheLastScanEnds)
{
    auto fonts = library();
    QSignalSpy scanning(fonts.get(), &FontLibrary::scanningChanged);
    fonts->rescan();
    // The first scan has not ended yet, because its end is taken in by the event loop, which has
    // not run since. The flag is already set, so this call sends no second signal.
    fonts->rescan();
    EXPECT_EQ(scanning.count(), 1);
    EXPECT_TRUE(fonts->scanning());
    ASSERT_TRUE(test::spinUntil([&] { return !fonts->scanning(); }));
    // One signal for the flag going up and one for it coming down after both scans.
    EXPECT_EQ(scanning.count(), 2);
}

} // namespace
} // namespace tarnwick
