/*
 * Checks the menu of a pane's empty area and the menu for items on a server, against files on
 * disk, the clipboard and what both panes show. The click tests open the menu past the last item
 * and look entries up by title; the server tests build a MenuModel straight from FileContextMenu
 * and run an entry's action themselves. The clipboard is shared by the whole application, so a
 * test that depends on it sets it first. Listings arrive later than they are asked for, so tests
 * settle or deliver them before judging a tab.
 */
#include "FileMenuFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class FolderBackgroundMenusTest : public test::FileMenuTest {
protected:
    void SetUp() override
    {
        test::FileMenuTest::SetUp();
        temp.file("Work/a.txt", "a");
        temp.file("Work/.hidden", "h");
        // URLs below this file stand for paths on the host it describes, starting from its "path":
        // Servers/Office.vlserver/b.txt is /srv/b.txt there.
        temp.file("Servers/Office.vlserver",
                  R"({"scheme": "sftp", "host": "files.example.org", "port": 2222, "user": "ana", "path": "/srv"})");
    }

    // Returns the first entry whose title matches in full. ADD_FAILURE does not end the test, so a
    // missing title still yields an entry, a fresh separator, and the caller never dereferences
    // null.
    static std::shared_ptr<MenuEntry> find(const MenuModel& menu, const QString& title)
    {
        for (const auto& entry : menu.entries())
            if (entry->title == title)
                return entry;
        ADD_FAILURE() << "no entry " << title.toStdString();
        return std::make_shared<MenuEntry>(*MenuEntry::makeSeparator());
    }

    void openBackground(PaneSide side)
    {
        // The row is the item count plus one, past the last item: with 3 items the click goes to
        // row 4. The pane must have an active tab.
        TabModel& tab = *state().pane(side).activeTab();
        contextClick(rowPoint(side, int(tab.displayItems().size()) + 1));
    }
};

TEST_F(FolderBackgroundMenusTest, ASearchListingShowsTheMakingAndPastingEntriesDisabled)
{
    // Text alone is enough to enable Paste in a folder, so with it in place a disabled Paste can
    // only come from the search listing.
    QApplication::clipboard()->setText("some text");
    TabModel& tab = listed(PaneSide::left, "Work");
    // From here the tab shows a list of URLs instead of one folder, which leaves no folder to
    // create or paste into.
    tab.showList("Search", {url("Work/a.txt")});
    settle();
    openBackground(PaneSide::left);
    ASSERT_TRUE(menu.isOpen());
    for (const char* title : {"New Folder…", "New Text File", "Paste", "Move Items Here"})
        EXPECT_FALSE(entry(title)->isEnabled) << title;
    // These work on the listed items and need no single folder behind them.
    for (const char* title : {"Select All", "Refresh", "Calculate Folder Sizes"})
        EXPECT_TRUE(entry(title)->isEnabled) << title;
}

TEST_F(FolderBackgroundMenusTest, TextOnTheClipboardEnablesPasting)
{
    listed(PaneSide::left, "Work");
    // Another test may have left text behind, so the disabled case starts from an empty clipboard.
    QApplication::clipboard()->clear();
    openBackground(PaneSide::left);
    EXPECT_FALSE(entry("Paste")->isEnabled);
    QApplication::clipboard()->setText("a note");
    // The menu is opened again after the clipboard changes; the test expects nothing of a menu
    // that was already open.
    openBackground(PaneSide::left);
    EXPECT_TRUE(entry("Paste")->isEnabled);
    EXPECT_TRUE(entry("Move Items Here")->isEnabled);
    EXPECT_TRUE(entry("New Folder…")->isEnabled);
}

TEST_F(FolderBackgroundMenusTest, HideHiddenFilesHidesThemInEveryTabAndSaves)
{
    // Both tabs must begin with .hidden in view, or its absence at the end would prove nothing;
    // the assertion below guards this.
    state().setShowHidden(true);
    state().applyViewOptionsToTabs();
    TabModel& left = listed(PaneSide::left, "Work");
    TabModel& right = listed(PaneSide::right, "Work");
    const auto hasHidden = [](const TabModel& tab) {
        return std::ranges::any_of(tab.displayItems(), [](const FileItem& item) { return item.name == ".hidden"; });
    };
    ASSERT_TRUE(hasHidden(left) && hasHidden(right));
    openBackground(PaneSide::left);
    // One entry changes its title with the option, so only the Hide wording may be present while
    // hidden files show.
    ASSERT_FALSE(titles().contains("Show Hidden Files"));
    pick("Hide Hidden Files");
    settle();
    EXPECT_FALSE(state().showHidden());
    EXPECT_FALSE(hasHidden(left));
    EXPECT_FALSE(hasHidden(right));
    EXPECT_EQ(defaults.flag("showHidden"), false);

    // The option was switched from the left pane; opening the menu on the right shows that both
    // panes follow it.
    openBackground(PaneSide::right);
    EXPECT_TRUE(titles().contains("Show Hidden Files"));
    EXPECT_EQ(entry("Show Package Contents")->state, Qt::Unchecked);
}

TEST_F(FolderBackgroundMenusTest, OnAServerRefreshReloadsThatTabAlone)
{
    TabModel& left = listed(PaneSide::left, "Work");
    TabModel& right = listed(PaneSide::right, "Work");
    left.navigate(url("Servers/Office.vlserver/projects"));
    test::deliverListings();
    const auto shown = FileContextMenu::backgroundMenu(state(), left, &window);
    QStringList names;
    // Separators have no title to compare, so they become "-" and the expected list fixes the
    // grouping as well as the order.
    for (const auto& each : shown->visibleEntries())
        names.append(each->kind() == MenuEntry::Kind::separator ? QStringLiteral("-") : each->title);
    EXPECT_EQ(names, (QStringList{"New Folder…", "Paste", "-", "Select All", "Show Hidden Files", "Refresh", "-",
                                  "Copy Address"}));
    // The first pair of parentheses fetches the entry's action, the second runs it.
    find(*shown, "Refresh")->action()();
    // Loading has to be checked before the listings are delivered, because delivery ends it.
    EXPECT_TRUE(left.isLoading());
    EXPECT_FALSE(right.isLoading());
    test::deliverListings();
}

TEST_F(FolderBackgroundMenusTest, TheServerItemMenuTransfersOnlyWithTwoPanesAndAFolderThere)
{
    listed(PaneSide::right, "Work");
    const QList<QUrl> remote{url("Servers/Office.vlserver/projects/a.txt"), url("Servers/Office.vlserver/b.txt")};
    auto shown = FileContextMenu::serverItemMenu(state(), remote);
    EXPECT_TRUE(std::ranges::any_of(shown->entries(), [](const auto& e) { return e->title == "Download to Other Pane"; }));
    EXPECT_FALSE(std::ranges::any_of(shown->entries(), [](const auto& e) { return e->title == "Rename"; }));

    // A search listing is no folder to download into. Matching the end of the title catches every
    // entry aimed at the other pane, not just the download.
    state().right().activeTab()->showList("Search", {url("Work/a.txt")});
    shown = FileContextMenu::serverItemMenu(state(), remote);
    EXPECT_FALSE(std::ranges::any_of(shown->entries(), [](const auto& e) { return e->title.endsWith("Other Pane"); }));

    // Putting the folder back restores the condition that offered the transfer, so the single pane
    // is the only remaining cause for its absence.
    listed(PaneSide::right, "Work");
    state().setDualPane(false);
    shown = FileContextMenu::serverItemMenu(state(), remote);
    EXPECT_FALSE(std::ranges::any_of(shown->entries(), [](const auto& e) { return e->title.endsWith("Other Pane"); }));
}

TEST_F(FolderBackgroundMenusTest, CopyAddressTakesTheFirstItemAndSaysSoForTwoAndAHalfSeconds)
{
    const QList<QUrl> remote{url("Servers/Office.vlserver/projects/cut one.mov"), url("Servers/Office.vlserver/b.txt")};
    find(*FileContextMenu::serverItemMenu(state(), remote), "Copy Address")->action()();
    // Built from the server file and the first URL: user, host and port, then /srv joined with
    // projects/cut one.mov, the space written as %20. The second item leaves no trace.
    const QString address = "sftp://ana@files.example.org:2222/srv/projects/cut%20one.mov";
    EXPECT_EQ(QApplication::clipboard()->text(), address);
    // Stops the test here if there is no notice, since the next lines dereference it.
    ASSERT_TRUE(state().notice());
    EXPECT_EQ(state().notice()->title, "Address copied");
    EXPECT_EQ(state().notice()->text, address);
    EXPECT_FALSE(state().notice()->failed);
    // 2400 ms is just short of the 2500 the notice lasts; another 200 makes 2600, just past it.
    advance(std::chrono::milliseconds(2400));
    EXPECT_TRUE(state().notice());
    advance(std::chrono::milliseconds(200));
    EXPECT_FALSE(state().notice());

    // A URL behind no saved server has no address: nothing is copied or said.
    QApplication::clipboard()->setText("kept");
    // The earlier notice has already run out, so one seen after this call could only come from it.
    FileContextMenu::copyServerAddress(url("Work/a.txt"), state());
    EXPECT_EQ(QApplication::clipboard()->text(), "kept");
    EXPECT_FALSE(state().notice());
}

} // namespace
} // namespace tarnwick
