/*
 * Checks which entries FontMenu offers for selected font files and folders, and what choosing them
 * does to the library, the notice and the pending reveal. entries() builds a fresh menu from the
 * library's state at that moment, titles() does so too and lists it, and choose() acts on the menu
 * built last. A test therefore calls one of the first two before choose(), and again once the
 * library has changed. No font manager view is created, so reveals stay pending in the library,
 * where the tests read them.
 */
#include "ui/fonts/FontViewFixture.h"

#include "fonts/library/FontLibraryState.h"
#include "ui/fonts/FontMenu.h"
#include "ui/menus/MenuModel.h"

#include <QDir>

namespace tarnwick::test {
namespace {

using namespace Qt::StringLiterals;
using Kind = FontLibrarySection::Kind;

// The font entries over the real library of the font views ("Fonts" is
// watched and holds DejaVu Sans, Sans Bold, Serif and Sans Mono).
class FontMenuTest : public FontViewTest {
protected:
    // The entries for a selection of paths below the temporary folder; the
    // folder entries are waited for.
    MenuModel& entries(const QStringList& selected)
    {
        QList<QUrl> urls;
        for (const QString& path : selected)
            urls.append(fileURL(temp / path));
        // Replaces the previous model and destroys it, so a reference from an earlier call must
        // not be used after this.
        menu = std::make_unique<MenuModel>();
        FontMenu::addEntries(*menu, state(), urls, library());
        // Folder entries start as pending and are settled later, so reading the titles at once
        // would depend on timing. The check is EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(spinUntil([&] {
            return std::ranges::none_of(menu->entries(), [](const auto& entry) {
                return entry->kind() == MenuEntry::Kind::pending;
            });
        })) << "the folders were looked into";
        return *menu;
    }
    // Also leaves the built menu in place; several tests ignore the list and call this only so
    // that choose() has a menu to work on.
    QStringList titles(const QStringList& selected)
    {
        QStringList found;
        for (const auto& entry : entries(selected).visibleEntries())
            found.append(entry->title);
        return found;
    }
    // Needs a menu from entries() or titles(), as the pointer is null before that. A title that is
    // not found fails the test but does not stop it.
    void choose(const QString& title)
    {
        for (const auto& entry : menu->visibleEntries())
            if (entry->title == title) {
                // action() hands out the stored callable and the second pair of parentheses runs
                // it.
                entry->action()();
                return;
            }
        ADD_FAILURE() << "no entry " << title.toStdString();
    }
    // Cleaned because the result is compared as a string with the paths the library keeps.
    QString fontsPath(const QString& name) const { return QDir::cleanPath(temp / u"Fonts/"_s + name); }

    std::unique_ptr<MenuModel> menu;
};

TEST_F(FontMenuTest, FontFilesGetTheEntryTheirStateCallsFor)
{
    scanned();
    // Lies outside the watched "Fonts" folder, so the library does not know it although the scan
    // is done.
    temp.file(u"Loose/Loose.OTF"_s, dejavu("DejaVuSans.ttf"));
    library().setActive(true, QList<QUrl>{fileURL(fontsPath(u"DejaVuSerif.ttf"_s))});
    ASSERT_TRUE(library().activated().contains(fontsPath(u"DejaVuSerif.ttf"_s)));
    struct Case {
        const char* what;
        QStringList selected;
        QStringList titles;
    };
    const QString show = u"Show in Font Manager"_s;
    // One unknown file makes adding the only offer. With all files known, a single inactive one is
    // enough for activating, and deactivating is offered only when all are active. The plural
    // follows the number of selected files, not of those that would change: one active and one
    // inactive file give "Activate Fonts".
    for (const Case& c : {
             Case{"one unknown, upper-case extension", {u"Loose/Loose.OTF"_s}, {u"Add to Font Manager"_s}},
             Case{"known among unknown", {u"Fonts/DejaVuSans.ttf"_s, u"Loose/Loose.OTF"_s}, {u"Add to Font Manager"_s}},
             Case{"three known, inactive",
                  {u"Fonts/DejaVuSans.ttf"_s, u"Fonts/DejaVuSans-Bold.ttf"_s, u"Fonts/DejaVuSansMono.ttf"_s},
                  {u"Activate Fonts"_s, show}},
             Case{"one known, active", {u"Fonts/DejaVuSerif.ttf"_s}, {u"Deactivate Font"_s, show}},
             Case{"one active, one to activate",
                  {u"Fonts/DejaVuSerif.ttf"_s, u"Fonts/DejaVuSans.ttf"_s},
                  {u"Activate Fonts"_s, show}},
         }) {
        EXPECT_EQ(titles(c.selected), c.titles) << c.what;
    }
    // The loop left the menu of its last case behind, so the one with the add entry is built
    // again.
    entries({u"Loose/Loose.OTF"_s});
    EXPECT_EQ(menu->visibleEntries().first()->toolTip,
              u"Adds to the Font Manager and activates — the font works in all apps right away"_s);
}

TEST_F(FontMenuTest, AddingActivatesAndItsNoticeNamesTheFamiliesAndShowsThem)
{
    scanned();
    // The copy is named Loose.ttf but holds DejaVu Sans, so the notice below shows that names come
    // from the font and not from the file.
    const QString loose = temp.file(u"Loose/Loose.ttf"_s, dejavu("DejaVuSans.ttf"));
    titles({u"Loose/Loose.ttf"_s});
    choose(u"Add to Font Manager"_s);
    EXPECT_TRUE(library().state().files.contains(loose));
    EXPECT_TRUE(library().activated().contains(loose));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, u"Font Manager"_s);
    EXPECT_EQ(state().notice()->text, u"Added and activated: DejaVu Sans"_s);
    EXPECT_FALSE(state().notice()->failed);
    ASSERT_TRUE(state().notice()->action);
    EXPECT_EQ(state().notice()->action->title, u"Show"_s);
    // The notice's button only asks for the reveal and opens the font manager; with no view to
    // serve it, the request can be inspected.
    state().notice()->action->run();
    ASSERT_TRUE(library().pendingReveal());
    EXPECT_EQ(library().pendingReveal()->section, FontLibrarySection::of(Kind::all));
    EXPECT_EQ(library().pendingReveal()->family, u"DejaVu Sans"_s);
    EXPECT_TRUE(bars().showFontManager());

    // Known now, and active: it can be deactivated, and the notice says so.
    EXPECT_EQ(titles({u"Loose/Loose.ttf"_s}), (QStringList{u"Deactivate Font"_s, u"Show in Font Manager"_s}));
    // Works on the menu rebuilt by the titles() call just before; the menu from before the adding
    // had no such entry.
    choose(u"Deactivate Font"_s);
    EXPECT_FALSE(library().activated().contains(loose));
    EXPECT_EQ(state().notice()->text, u"Deactivated: DejaVu Sans"_s);
}

TEST_F(FontMenuTest, ShowInFontManagerOpensItOnTheFirstFilesFamily)
{
    scanned();
    titles({u"Fonts/DejaVuSerif.ttf"_s, u"Fonts/DejaVuSans.ttf"_s});
    // The reveal may come after choose() has returned, so the test keeps the old value and waits
    // until it differs.
    const std::optional<FontLibrary::Reveal> before = library().pendingReveal();
    choose(u"Show in Font Manager"_s);
    ASSERT_TRUE(spinUntil([&] { return library().pendingReveal() != before; }));
    // Serif was selected first and Sans second, so the order of the selection decides, not the
    // alphabet.
    EXPECT_EQ(library().pendingReveal()->family, u"DejaVu Serif"_s);
    EXPECT_EQ(library().pendingReveal()->section, FontLibrarySection::of(Kind::all));
    EXPECT_TRUE(bars().showFontManager());
}

TEST_F(FontMenuTest, TheResultTextCountsStylesOfFamiliesWithSeveral)
{
    scanned();
    // Three files make two families: Sans and Sans Bold are counted together as "(2 styles)",
    // while Serif, with one style, gets no count.
    const QList<FontFamily> families = library().setActive(
        true, QList<QUrl>{fileURL(fontsPath(u"DejaVuSans.ttf"_s)), fileURL(fontsPath(u"DejaVuSans-Bold.ttf"_s)),
                          fileURL(fontsPath(u"DejaVuSerif.ttf"_s))});
    EXPECT_EQ(FontMenu::resultText(u"Activated"_s, families), u"Activated: DejaVu Sans (2 styles) · DejaVu Serif"_s);
}

TEST_F(FontMenuTest, AFailedActivationIsReportedOnceWithoutShow)
{
    // The library's own link folder, where a file of another's takes the
    // only name a link of this very long name could have.
    systemRoots = {temp.folder(u"System"_s)};
    // 251 letters and the 4 of ".ttf" make 255 bytes, the longest file name common Linux file
    // systems take, so any suffix to avoid the taken name would be too long.
    const QString longName = QString(251, u'b') + u".ttf"_s;
    temp.file(u"Loose/"_s + longName, dejavu("DejaVuSerif.ttf"));
    const QString links = XdgFolders::dataHome() + u"/fonts/Tarnwick"_s;
    // Opening a file for writing does not create its parent folders, so the link folder has to
    // exist first.
    QDir().mkpath(links);
    QFile taken(links + u'/' + longName);
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    titles({u"Loose/"_s + longName});
    choose(u"Add to Font Manager"_s);
    ASSERT_TRUE(state().notice());
    EXPECT_TRUE(state().notice()->text.startsWith(u"Couldn't activate "_s + longName + u": "_s))
        << state().notice()->text.toStdString();
    EXPECT_TRUE(state().notice()->failed);
    // Nothing was activated that could be shown, so the notice carries the error alone.
    EXPECT_FALSE(state().notice()->action);
}

TEST_F(FontMenuTest, FoldersThatHoldFontsCanBeAddedOrShown)
{
    temp.file(u"Sets/Alpha/A.ttf"_s, dejavu("DejaVuSans.ttf"));
    // The font lies one level further down, so Beta is offered only if its subfolders are looked
    // into.
    temp.file(u"Sets/Beta/Deep/B.otf"_s, dejavu("DejaVuSerif.ttf"));
    temp.file(u"Sets/Empty/readme.txt"_s, "no fonts");
    // A real folder with a font inside; its name alone, ending like an archive's, keeps it out of
    // the menu.
    temp.file(u"Sets/Looks.zip/C.ttf"_s, dejavu("DejaVuSans.ttf"));
    temp.file(u"Sets/Old.tar.gz/D.ttf"_s, dejavu("DejaVuSans.ttf"));
    scanned(); // "Fonts" is in the list
    struct Case {
        const char* what;
        QStringList selected;
        QStringList titles;
    };
    // Folders already listed drop out as soon as a new one is selected with them, and a listed one
    // alone can only be shown. Titles name the folder when several are selected, even if only one
    // is new. With a font file in the selection, the file's entries appear and "Show in Font
    // Manager" comes once.
    for (const Case& c : {
             Case{"one folder", {u"Sets/Alpha"_s}, {u"Add Folder to Font Manager"_s}},
             Case{"two, one listed", {u"Fonts"_s, u"Sets/Beta"_s}, {u"Add “Beta” to Font Manager"_s}},
             Case{"two, both new", {u"Sets/Alpha"_s, u"Sets/Beta"_s},
                  {u"Add “Alpha” to Font Manager"_s, u"Add “Beta” to Font Manager"_s}},
             Case{"a listed one alone", {u"Fonts"_s}, {u"Show in Font Manager"_s}},
             Case{"a listed one and a font file",
                  {u"Fonts"_s, u"Fonts/DejaVuSans.ttf"_s},
                  {u"Activate Font"_s, u"Show in Font Manager"_s}},
             Case{"no fonts, or named as an archive", {u"Sets/Empty"_s, u"Sets/Looks.zip"_s, u"Sets/Old.tar.gz"_s}, {}},
         }) {
        EXPECT_EQ(titles(c.selected), c.titles) << c.what;
    }

    titles({u"Sets/Alpha"_s});
    choose(u"Add Folder to Font Manager"_s);
    EXPECT_TRUE(library().state().folders.contains(QDir::cleanPath(temp / u"Sets/Alpha"_s)));
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->text, u"Added “Alpha” — choose which fonts to activate"_s);
    EXPECT_TRUE(library().activated().isEmpty()) << "adding a folder activates nothing";
    state().notice()->action->run();
    ASSERT_TRUE(library().pendingReveal());
    EXPECT_EQ(library().pendingReveal()->section, FontLibrarySection::ofFolder(fileURL(temp / u"Sets/Alpha"_s)));
    EXPECT_EQ(library().pendingReveal()->family, std::nullopt);

    // The reveal of Alpha is still pending, so finding the section of "Fonts" afterwards proves
    // that this entry made a new request.
    titles({u"Fonts"_s});
    choose(u"Show in Font Manager"_s);
    EXPECT_EQ(library().pendingReveal()->section, FontLibrarySection::ofFolder(fileURL(temp / u"Fonts"_s)));
}

TEST_F(FontMenuTest, OnlyTheFirstTwelveFoldersAreLookedInto)
{
    QStringList selected;
    for (int at = 0; at < 15; ++at) {
        // The number is padded to two digits, giving "Set 00" to "Set 14". Each folder holds a
        // font, so without the limit there would be 15 entries; the twelfth and last is "Set 11".
        temp.file(u"Many/Set %1/F.ttf"_s.arg(at, 2, 10, QChar(u'0')), dejavu("DejaVuSans.ttf"));
        selected.append(u"Many/Set %1"_s.arg(at, 2, 10, QChar(u'0')));
    }
    const QStringList found = titles(selected);
    ASSERT_EQ(found.size(), 12);
    EXPECT_EQ(found.first(), u"Add “Set 00” to Font Manager"_s);
    EXPECT_EQ(found.last(), u"Add “Set 11” to Font Manager"_s);
}

} // namespace
} // namespace tarnwick::test
