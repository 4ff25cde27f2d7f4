/*
 * Clicks in the file tables of two panes and checks what each click does to the tab's selection,
 * to the active side and to the menu. The fixture lists one folder in each pane; a test then sets
 * a selection on a tab, clicks at a point taken from a row and reads back the selection and the
 * menu's titles. Clicks that should open no file menu go through clickOpeningNoMenu instead of
 * contextClick.
 */
#include "FileMenuFixture.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class FileContextMenuHostTest : public test::FileMenuTest {
protected:
    void SetUp() override
    {
        test::FileMenuTest::SetUp();
        // The files are written before their folders are listed, so that the listings hold a row
        // for each.
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            temp.file(QStringLiteral("Left/") + name, "x");
        temp.file("Right/r.txt", "r");
        temp.file("Right/s.txt", "s");
        listed(PaneSide::left, "Left");
        listed(PaneSide::right, "Right");
        // Starting on the left lets a test that ends on the right side credit its own click with
        // the change.
        state().setActiveSide(PaneSide::left);
    }

    QSet<QUrl> urls(const QString& folder, const QStringList& names) const
    {
        // A set, so that comparing it with a tab's selection ignores the order of the names.
        QSet<QUrl> found;
        for (const QString& name : names)
            found.insert(url(folder + u'/' + name));
        return found;
    }
};

TEST_F(FileContextMenuHostTest, ARightClickOnAnUnselectedRowSelectsItAloneAndActivatesItsPane)
{
    TabModel& right = *state().right().activeTab();
    // Another row is selected beforehand, so the click has to replace the selection and not just
    // add to it.
    right.setSelection(urls("Right", {"s.txt"}));
    contextClick(rowPoint(PaneSide::right, "r.txt"));
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_EQ(right.selection(), urls("Right", {"r.txt"}));
    ASSERT_TRUE(menu.isOpen());
    EXPECT_TRUE(titles().contains("Open"));
    EXPECT_TRUE(titles().contains("Rename"));
    EXPECT_TRUE(titles().contains("Edit Comment…"));
}

TEST_F(FileContextMenuHostTest, ARightClickOnASelectedRowKeepsTheWholeSelection)
{
    TabModel& left = *state().left().activeTab();
    left.setSelection(urls("Left", {"a.txt", "c.txt"}));
    contextClick(rowPoint(PaneSide::left, "c.txt"));
    EXPECT_EQ(left.selection(), urls("Left", {"a.txt", "c.txt"}));
    EXPECT_TRUE(titles().contains("Set Comment for All…"));
    EXPECT_FALSE(titles().contains("Rename"));
}

TEST_F(FileContextMenuHostTest, ARightClickBelowTheRowsClearsTheSelectionAndShowsTheBackgroundMenu)
{
    TabModel& left = *state().left().activeTab();
    left.setSelection(urls("Left", {"b.txt"}));
    // Rows count from 0 and include the parent row: with three files the size is 4, the last row
    // is 3, and the point is that of row 6, below them all.
    contextClick(rowPoint(PaneSide::left, int(left.displayItems().size()) + 2));
    EXPECT_TRUE(left.selection().isEmpty());
    EXPECT_EQ(titles().value(0), "New Folder…");
    EXPECT_TRUE(titles().contains("Refresh"));
}

TEST_F(FileContextMenuHostTest, TheParentRowKeepsTheSelection)
{
    TabModel& left = *state().left().activeTab();
    ASSERT_TRUE(left.displayItems().first().isParentLink);
    left.setSelection(urls("Left", {"b.txt"}));
    contextClick(rowPoint(PaneSide::left, 0));
    EXPECT_EQ(left.selection(), urls("Left", {"b.txt"}));
    EXPECT_TRUE(titles().contains("Rename"));

    // With nothing selected there is nothing to keep, and the same click on the parent row gives
    // the background menu.
    left.setSelection({});
    contextClick(rowPoint(PaneSide::left, 0));
    EXPECT_TRUE(left.selection().isEmpty());
    EXPECT_EQ(titles().value(0), "New Folder…");
}

TEST_F(FileContextMenuHostTest, TheColumnHeaderKeepsItsOwnClicks)
{
    TabModel& left = *state().left().activeTab();
    left.setSelection(urls("Left", {"b.txt"}));
    QHeaderView& header = *table(PaneSide::left).horizontalHeader();
    ASSERT_TRUE(header.isVisible());
    clickOpeningNoMenu(header.mapTo(&window, header.rect().center()));
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(left.selection(), urls("Left", {"b.txt"}));
    // The header opens its own column menu instead.
    EXPECT_TRUE(ThemedMenu::shared().isOpen());
    // The column menu is shared by the whole process, so it is closed here and not left open for
    // the next test.
    ThemedMenu::shared().dismiss();
    settle();
}

TEST_F(FileContextMenuHostTest, MetaClickActsAsARightClickAndAPlainClickPasses)
{
    TabModel& right = *state().right().activeTab();
    contextClick(rowPoint(PaneSide::right, "s.txt"), Qt::LeftButton, Qt::MetaModifier);
    EXPECT_TRUE(menu.isOpen());
    EXPECT_EQ(right.selection(), urls("Right", {"s.txt"}));

    menu.dismiss();
    settle();
    // A plain click is the table's: it selects the row, and no menu opens.
    clickOpeningNoMenu(rowPoint(PaneSide::right, "r.txt"), Qt::LeftButton);
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(right.selection(), urls("Right", {"r.txt"}));
}

TEST_F(FileContextMenuHostTest, ARemovedHostLeavesNoFilterBehind)
{
    TabModel& left = *state().left().activeTab();
    delete hosts[0];
    // Cleared so that the fixture's array keeps no dangling pointer to the deleted host.
    hosts[0] = nullptr;
    clickOpeningNoMenu(rowPoint(PaneSide::left, "a.txt"), Qt::RightButton);
    EXPECT_FALSE(menu.isOpen());
    // The press went to the table, which selects the row under it itself.
    EXPECT_EQ(left.selection(), urls("Left", {"a.txt"}));
}

TEST_F(FileContextMenuHostTest, ARightClickInTheOtherPaneAsksOnlyThatPanesHost)
{
    state().left().activeTab()->setSelection(urls("Left", {"a.txt"}));
    contextClick(rowPoint(PaneSide::right, "s.txt"));
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    EXPECT_EQ(state().left().activeTab()->selection(), urls("Left", {"a.txt"}));
    EXPECT_EQ(state().right().activeTab()->selection(), urls("Right", {"s.txt"}));
}

} // namespace
} // namespace tarnwick
