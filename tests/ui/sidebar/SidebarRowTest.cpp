/*
 * Checks single sidebar rows against a test window, real state and temporary files: what a row
 * shows, how it answers drops and clicks, and what its menu entries do. Most tests build a row
 * straight from a SidebarRowSpec and read it or run a menu entry on it; the favourites test takes
 * its row from a FavoritesSection instead. Results that arrive later, such as a dropped file or a
 * started terminal, are waited for by polling. The theme store is shared, so the fixture puts the
 * earlier theme back when a test ends.
 */
#include "ui/sidebar/SidebarFixture.h"

#include "core/files/ServerDisk.h"
#include "core/panes/PaneModel.h"
#include "core/panes/TabModel.h"
#include "core/theme/SidebarSymbolTint.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeSpec.h"
#include "core/theme/ThemeStore.h"
#include "core/theme/Typography.h"
#include "platform/files/NativePath.h"
#include "state/chrome/WindowBars.h"
#include "state/disks/Disks.h"
#include "state/sidebar/SidebarLayout.h"
#include "support/PollUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/ShownToolTip.h"
#include "support/WorkspaceRecorder.h"
#include "ui/kit/ColorSteps.h"
#include "ui/menus/MenuModel.h"
#include "ui/sidebar/FavoritesSection.h"
#include "ui/sidebar/SidebarCurrentTracker.h"
#include "ui/sidebar/SidebarEjectButton.h"
#include "ui/strips/StripText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace tarnwick::test {
namespace {

class SidebarRowTest : public SidebarTest {
protected:
    ~SidebarRowTest() override { ThemeStore::shared().select(saved); }

    // Each call makes another row at the same spot in the window, so two rows of one test lie over
    // each other. The tests can bear that because they call the rows' methods or send clicks to a
    // given widget, not to a point of the window.
    SidebarRow& row(const SidebarRowSpec& spec, int width = 240)
    {
        auto* made = new SidebarRow(state(), spec, &window);
        made->setGeometry(0, 0, width, SidebarRow::kHeight);
        showWindow(width, 100);
        return *made;
    }

    static void selectTheme(ThemeStyle style, bool flat)
    {
        // A fresh graphite theme on each call, so nothing set by an earlier call stays and two
        // calls differ in style and flatness alone.
        ThemeSpec theme = ThemeSpec::graphite();
        theme.style = style;
        theme.flat = flat;
        ThemeStore::shared().select(theme);
    }

    static QStringList titles(SidebarRow& row)
    {
        // The menu is built anew on each call, so the titles follow the state at that moment.
        // Separators become "-", which lets a test compare the grouping along with the order.
        MenuModel menu;
        row.buildMenu(menu);
        QStringList shown;
        for (const auto& entry : menu.visibleEntries())
            shown.append(entry->kind() == MenuEntry::Kind::separator ? QStringLiteral("-") : entry->title);
        return shown;
    }

    static void choose(SidebarRow& row, const QString& title)
    {
        MenuModel menu;
        row.buildMenu(menu);
        // Runs the first entry with this title and returns at once, so the failure below is
        // reached only when no title matched. It goes through entries(), not visibleEntries(), and
        // so does not prove that the entry is shown; titles() does that.
        for (const auto& entry : menu.entries())
            if (entry->title == title)
                return entry->action()();
        ADD_FAILURE() << "no entry " << title.toStdString();
    }

    // Read while the fixture is constructed, before a test body can select another theme.
    ThemeSpec saved = ThemeStore::shared().current();
};

TEST_F(SidebarRowTest, AFavouriteFileShowsItsIconIsNeverCurrentRefusesDropsAndOpensItsFolderWithItSelected)
{
    temp.file("Work/Cut.mov", "frames");
    temp.file("Inbox/Note.txt", "note");
    state().sidebar().setFavorites({url("Work/Cut.mov")});
    FavoritesSection section(state(), &window);
    showWindow(260, 200);
    ASSERT_EQ(section.rows().size(), 1);
    SidebarRow& file = *section.rows().first();
    // The row may pass for a folder at first, so its spec is read again until it says otherwise.
    // The rest of the test means nothing for a folder row, hence the assertion that stops it.
    ASSERT_TRUE(spinUntil([&] { return !file.spec().isFolderRow(); })) << "the favourite file was taken for a folder";

    SidebarCurrentTracker tracker(state());
    TabModel& tab = *state().pane(state().activeSide()).activeTab();
    // Work is the folder that holds the favourite file, the place where a file row could most
    // easily be mistaken for the current one.
    show(tab, "Work");
    EXPECT_FALSE(file.isCurrent()) << "a file row was highlighted as the current folder";

    const auto dragged = files({url("Inbox/Note.txt")});
    // The drag is let in and highlights the row, and the refusal comes only with the drop.
    // Afterwards the note must still be in Inbox and not in Work, which rules out both a move and
    // a copy, and the highlight must be gone.
    EXPECT_TRUE(dragEnter(file, *dragged));
    EXPECT_EQ(file.background(), withOpacity(Theme::sidebarAccent().resolve(), 0.30));
    EXPECT_FALSE(drop(file, *dragged));
    EXPECT_TRUE(QFile::exists(temp / "Inbox/Note.txt"));
    EXPECT_FALSE(QFile::exists(temp / "Work/Note.txt"));
    EXPECT_FALSE(file.isTargeted());

    // The tab leaves Work first. Otherwise the click would have nowhere to go, and Inbox could not
    // turn up as the newest entry of the back stack.
    show(tab, "Inbox");
    state().bars().setShowFontManager(true);
    QTest::mouseClick(&file, Qt::LeftButton);
    settle();
    EXPECT_FALSE(state().bars().showFontManager()) << "the font manager stayed over the panes";
    EXPECT_EQ(tab.url(), url("Work"));
    EXPECT_EQ(tab.selection(), QSet<QUrl>{url("Work/Cut.mov")});
    EXPECT_EQ(tab.backStack().value(tab.backStack().size() - 1), url("Inbox"));
    EXPECT_TRUE(defaults.list("favorites")) << "the click did not save the settings";
}

TEST_F(SidebarRowTest, AFolderRowTakesDroppedFilesIntoItsFolder)
{
    temp.file("Inbox/Note.txt", "note");
    temp.folder("Work");
    SidebarRow& folder = row({.url = url("Work"), .icon = "folder"});
    // The drop reports success before the file has to be there, so its arrival is polled for. The
    // text drop carries a path yet is refused: a path as plain text does not count as a file.
    EXPECT_TRUE(drop(folder, *files({url("Inbox/Note.txt")})));
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(temp / "Work/Note.txt"); }));
    EXPECT_FALSE(drop(folder, *text("Work/Note.txt"))) << "a text drop was taken";
}

TEST_F(SidebarRowTest, AddToFavoritesOnAFavouriteMovesItToTheEndAndRemoveTakesItOut)
{
    // None of the three folders is created, as these entries work on the list of URLs alone.
    // Adding A to A, B, C gives B, C, A with no second A; removing it gives B, C; removing it
    // again changes nothing.
    state().sidebar().setFavorites({url("A"), url("B"), url("C")});
    SidebarRow& first = row({.url = url("A"), .icon = "folder"});
    choose(first, "Add to Favorites");
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{url("B"), url("C"), url("A")}));
    choose(first, "Remove from Favorites");
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{url("B"), url("C")}));
    choose(first, "Remove from Favorites");
    EXPECT_EQ(state().sidebar().favorites(), (QList<QUrl>{url("B"), url("C")}));
}

TEST_F(SidebarRowTest, TheMenusOfFolderAndFileRowsAndTheirFirstEntries)
{
    temp.file("Work/Cut.mov", "frames");
    SidebarRow& folder = row({.url = url("Work"), .icon = "folder"});
    EXPECT_EQ(titles(folder), (QStringList{"Open in Other Pane", "Open in New Tab", "-", "Add to Favorites",
                                           "Remove from Favorites", "-", "Reveal in File Manager",
                                           "Open in Terminal"}));
    SidebarRow& file = row({.url = url("Work/Cut.mov")});
    // Only the first two titles are compared, since these are where a file's menu parts from a
    // folder's.
    EXPECT_EQ(titles(file).mid(0, 2), (QStringList{"Open", "Show in Pane"}));

    temp.folder("Other");
    // The other pane is sent elsewhere first, so finding it at Work afterwards can only come from
    // the menu entry.
    state().pane(state().otherSide()).activeTab()->navigate(url("Other"));
    deliverListings();
    choose(folder, "Open in Other Pane");
    EXPECT_EQ(state().pane(state().otherSide()).activeTab()->url(), url("Work"));
    // Counted before the entry runs, so the check holds whatever number of tabs the pane starts
    // with.
    const qsizetype tabs = state().pane(state().activeSide()).tabs().size();
    choose(folder, "Open in New Tab");
    EXPECT_EQ(state().pane(state().activeSide()).tabs().size(), tabs + 1);
    EXPECT_EQ(state().pane(state().activeSide()).activeTab()->url(), url("Work"));
}

TEST_F(SidebarRowTest, OpenAndTheTerminalOfAFileRowTakeTheFileAndItsFolderAndOfAFolderRowTheFolder)
{
    WorkspaceRecorder recorder;
    const QString still = temp.file("Work/Still.png", "png");
    // A stand-in terminal that writes where it was started.
    const QString terminal = temp.file("bin/term", "#!/bin/sh\npwd >> \"$0.out\"\n");
    // The script must be executable by its owner, or it could not be started as a program. It
    // appends to its own path plus ".out", so two starts leave two lines in one file.
    QFile::setPermissions(terminal, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ScopedEnvironment environment;
    environment.set("TERMINAL", QFile::encodeName(terminal));
    temp.folder("Other");

    SidebarRow& file = row({.url = url("Work/Still.png")});
    choose(file, "Open");
    EXPECT_EQ(recorder.openedWith({still}), QStringList{still});
    choose(file, "Open in Terminal");
    SidebarRow& folder = row({.url = url("Other"), .icon = "folder"});
    choose(folder, "Open in Terminal");
    // Reads the output afresh on each call and gives an empty list while the file does not exist
    // yet. Each line ends in a newline, so the empty piece after the last one is skipped and does
    // not count as a third folder.
    const auto started = [&] {
        QFile output(terminal + ".out");
        return output.open(QIODevice::ReadOnly) ? QString::fromUtf8(output.readAll()).split(u'\n', Qt::SkipEmptyParts)
                                               : QStringList();
    };
    ASSERT_TRUE(pollUntil([&] { return started().size() == 2; }, std::chrono::seconds(10)));
    QStringList folders = started();
    // The two terminals run as separate processes and may write in either order, so the lines are
    // sorted before they are compared.
    folders.sort();
    EXPECT_EQ(folders, (QStringList{temp / "Other", temp / "Work"}));
}

TEST_F(SidebarRowTest, RootReadsFileSystemAndHomeTheAccountNameAndAFolderItsName)
{
    const passwd* account = ::getpwuid(::getuid());
    // getpwuid returns null when the user has no account entry, and the name is read through this
    // pointer below. The storage belongs to the C library and is not freed here.
    ASSERT_TRUE(account);
    EXPECT_EQ(SidebarRow::displayName(fileURL(QStringLiteral("/"))), "File System");
    EXPECT_EQ(SidebarRow::displayName(fileURL(QDir::homePath())), QString::fromUtf8(account->pw_name));
    // A trailing slash names the same folder and must not turn the home folder into an ordinary
    // one.
    EXPECT_EQ(SidebarRow::displayName(fileURL(QDir::homePath() + "/")), QString::fromUtf8(account->pw_name));
    temp.folder("Footage 2024");
    EXPECT_EQ(SidebarRow::displayName(url("Footage 2024")), "Footage 2024");
    SidebarRow& root = row({.url = fileURL(QStringLiteral("/")), .icon = "internaldrive"});
    EXPECT_EQ(root.shownName(), "File System");
    // A title in the spec wins over the name worked out from the URL: the same root folder now
    // reads "Disk".
    SidebarRow& titled = row({.url = fileURL(QStringLiteral("/")), .icon = "internaldrive", .title = "Disk"});
    EXPECT_EQ(titled.shownName(), "Disk");
}

TEST_F(SidebarRowTest, TheCurrentRowHasItsOutlineExceptInFlatThemes)
{
    temp.folder("Work");
    SidebarCurrentTracker tracker(state());
    show(*state().pane(state().activeSide()).activeTab(), "Work");
    for (const bool flat : {false, true}) {
        SCOPED_TRACE(flat ? "flat" : "not flat");
        selectTheme(ThemeStyle::classic, flat);
        // Made after the theme is selected, once for each pass. Only the outline depends on
        // flatness; the fill behind the current row is the same in both.
        SidebarRow& current = row({.url = url("Work"), .icon = "folder"});
        ASSERT_TRUE(current.isCurrent());
        EXPECT_EQ(current.drawsBorder(), !flat);
        EXPECT_EQ(current.background(), withOpacity(Theme::sidebarHighlight().resolve(), 0.13));
    }
}

TEST_F(SidebarRowTest, BauhausAndTeenageGlyphsTakeNoTintOthersTheirPlaceColour)
{
    const struct {
        ThemeStyle style;
        bool tinted;
    } cases[] = {{ThemeStyle::bauhaus, false}, {ThemeStyle::teenage, false}, {ThemeStyle::classic, true},
                 {ThemeStyle::instrument, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(int(each.style));
        selectTheme(each.style, false);
        SidebarRow& home = row({.url = fileURL(QDir::homePath()), .icon = "house"});
        // The tint is dereferenced, so "house" must have one. In the untinted styles glyphInk()
        // gives no colour at all, not a neutral one.
        if (each.tinted)
            EXPECT_EQ(home.glyphInk(), rgbColor(*sidebarSymbolTint(u"house")));
        else
            EXPECT_FALSE(home.glyphInk());
    }
    selectTheme(ThemeStyle::classic, false);
    SidebarRow& plain = row({.url = url("Work"), .icon = "folder"});
    EXPECT_EQ(plain.glyphInk(), Theme::sidebarTextDim(0.9).resolve()) << "an untinted glyph of a row not current";
}

TEST_F(SidebarRowTest, ALongNameIsCutInTheMiddleBeforeTheEjectButton)
{
    const QString name = "Archive of every interview we shot in the spring of 2024 at the harbour";
    // The name comes from the spec's title, so no such disk has to exist, and 220 points leave too
    // little room for it beside the button.
    SidebarRow& disk = row({.url = url("Disk"), .icon = "externaldrive", .ejectable = true, .title = name}, 220);
    ASSERT_TRUE(disk.ejectButton());
    const QString drawn = disk.drawnName();
    EXPECT_NE(drawn, name);
    EXPECT_TRUE(drawn.startsWith("Arch")) << drawn.toStdString();
    EXPECT_TRUE(drawn.endsWith("harbour")) << drawn.toStdString();
    EXPECT_LE(disk.nameBox().right(), disk.ejectButton()->geometry().left());
    // Measured in the tracked 13-point content font, because letter spacing changes the width.
    // Half a point is allowed for fractional text widths.
    EXPECT_LE(QFontMetricsF(StripText::tracked(Typography::contentFont(13))).horizontalAdvance(drawn),
              disk.nameBox().width() + 0.5);
    // The button's tip carries the whole name, not the shortened one that is drawn.
    EXPECT_EQ(disk.ejectButton()->toolTip(), "Eject " + name);
}

TEST_F(SidebarRowTest, ATipShowsAFolderNamedLikeMarkupAsTyped)
{
    temp.folder("<img src=x.png>");
    SidebarRow& odd = row({.url = url("<img src=x.png>"), .icon = "folder"});
    // Starts as true, so the false expected below has to be written by shownToolTip() and cannot
    // be a leftover. Qt tool tips take text that looks like markup for rich text, which would turn
    // this folder name into an image.
    bool picture = true;
    EXPECT_EQ(shownToolTip(odd.toolTip(), &picture), temp / "<img src=x.png>");
    EXPECT_FALSE(picture);
    EXPECT_EQ(odd.shownName(), "<img src=x.png>");
}

TEST_F(SidebarRowTest, ASavedServerRowShowsItsAddressAndOffersToForgetOnlyAPinnedCertificate)
{
    const QString plain = saveServer("Office", "sftp", "files.example.com", QStringLiteral("ann"));
    const QString pinned = saveServer("Archive", "ftps", "archive.example.com", std::nullopt, CertificatePin{"k", "f"});
    SidebarRow& server = row({.url = fileURL(plain), .icon = "server.rack", .ejectable = true, .title = "files.example.com"});
    // The row's URL is the saved server file, but the tip gives the address in that file, user
    // name included.
    EXPECT_EQ(shownToolTip(server.toolTip()), "sftp://ann@files.example.com/srv");
    EXPECT_FALSE(titles(server).contains("Forget Trusted Certificate"));
    SidebarRow& trusted = row({.url = fileURL(pinned), .icon = "server.rack", .ejectable = true});
    // Skips the first two entries and expects the separator and the extra entry right behind them.
    // The office server was saved without a pin, so its menu lacks the entry.
    EXPECT_EQ(titles(trusted).mid(2, 2), (QStringList{"-", "Forget Trusted Certificate"}));
}

// Ejecting a saved server forgets it: its tabs go home and its file goes to
// the Trash, from where it can be put back.
TEST_F(SidebarRowTest, EjectingASavedServerRowSendsItsTabsHomeAndTrashesTheServerFile)
{
    const QString file = saveServer("Office", "sftp", "files.example.com");
    // The server file was written just now, so the disks are read again to make the state know the
    // server before it is ejected.
    state().disks().refreshCloudAndServerDisks();
    SidebarRow& server = row({.url = fileURL(file), .icon = "server.rack", .ejectable = true});
    ASSERT_TRUE(server.ejectButton());
    TabModel& tab = *state().pane(state().activeSide()).activeTab();
    // The tab is put on the server's own URL, so it is one of the tabs the ejection must send
    // home.
    tab.relocate(fileURL(file));
    QTest::mouseClick(server.ejectButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(localPath(tab.url()), QDir::homePath());
    EXPECT_FALSE(QFile::exists(file));
    const QDir trash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files");
    EXPECT_TRUE(trash.exists(QFileInfo(file).fileName())) << "the server file is not in the Trash";
}

} // namespace
} // namespace tarnwick::test
