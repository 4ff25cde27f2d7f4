/*
 * Runs one FileListView on the right pane while the left side is the active one, and checks what
 * passes between tab, table and program state. Clicks go from the table to the tab's selection,
 * the active side and the Quick Look handler, whose calls are collected in followed. Changes made
 * on the tab or the theme go the other way and reach the table when the event loop turns, so the
 * tests call settle before they look.
 */
#include "core/theme/ThemeStore.h"
#include "state/opening/ViewHandlers.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"

#include <QSignalSpy>
#include <QTest>

namespace tarnwick {
namespace {

class FileListViewTest : public test::PaneWidgetTest {
protected:
    FileListViewTest()
    {
        temp.file("Right/a.txt", "x");
        temp.file("Right/b.txt", "xx");
        right = &list(PaneSide::right, "Right");
        view = new FileListView(state(), PaneSide::right, &window);
        view->setGeometry(0, 0, 600, 400);
        showWindow(600, 400);
        // Each call is kept as a list of its own, so a test can check how often the handler was
        // called as well as with what.
        state().handlers().setQuickLookFollowHandler([this](const QList<QUrl>& urls) { followed.append(urls); });
    }

    FileListController& page() const { return *view->pages().current(); }

    // Rows are looked up by name because the parent row comes first and the sort order can change.
    // A name that is not listed gives -1.
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < page().rowCount(); ++row) {
            if (page().items()[row].name == name)
                return row;
        }
        return -1;
    }

    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // visualRect is in viewport coordinates, so the click goes to the viewport and not to the
        // table.
        QTest::mouseClick(page().table()->viewport(), Qt::LeftButton, modifiers,
                          page().table()->visualRect(page().index(row, 0)).center());
        settle();
    }

    TabModel* right = nullptr;
    FileListView* view = nullptr;
    QList<QList<QUrl>> followed;
};

TEST_F(FileListViewTest, SelectingInAVisibleListMakesItsSideActiveAndTheQuickLookFollow)
{
    view->setList(right, FileListLayout::files, 16, true);
    ASSERT_EQ(state().activeSide(), PaneSide::left);
    clickRow(rowOf("b.txt"));
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    // The whole history is compared, so one click has to lead to exactly one call.
    EXPECT_EQ(followed, (QList<QList<QUrl>>{{url("Right/b.txt")}}));

    // The parent row is selected like any other but followed by no one.
    clickRow(0, Qt::ControlModifier);
    EXPECT_TRUE(right->selection().contains(right->displayItems()[0].url));
    EXPECT_EQ(followed.last(), QList<QUrl>{url("Right/b.txt")});
    // With Control held, a click on a selected row takes it out of the selection. The parent row
    // is left, and the handler gets an empty list.
    clickRow(rowOf("b.txt"), Qt::ControlModifier);
    EXPECT_EQ(followed.last(), QList<QUrl>{}) << "the parent row alone";
}

TEST_F(FileListViewTest, AnInvisibleListNeitherActivatesItsSideNorLeadsTheQuickLook)
{
    view->setList(right, FileListLayout::files, 16, false);
    // The selection is set on the tab, as a hidden table cannot be clicked.
    right->setSelection({url("Right/a.txt")});
    settle();
    EXPECT_EQ(state().activeSide(), PaneSide::left);
    EXPECT_TRUE(followed.isEmpty());
    EXPECT_TRUE(view->pages().isHidden());
    EXPECT_EQ(page().table()->selectionModel()->selectedRows().size(), 1) << "its table still follows the tab";
}

TEST_F(FileListViewTest, ChangesOfTheTabReachTheTableAtTheNextTurnInOneSnapshot)
{
    view->setList(right, FileListLayout::files, 16, true);
    QSignalSpy resets(&page(), &QAbstractItemModel::modelReset);
    // Sorting by size with false puts the largest first. b.txt holds two bytes and a.txt one, so
    // below b.txt is at row 1, right after the parent row.
    right->setSortOrder({{FileItemKey::size, false}});
    right->setSelection({url("Right/a.txt")});
    EXPECT_EQ(resets.count(), 0) << "nothing before the turn";
    settle();
    EXPECT_EQ(resets.count(), 1) << "the new order and the selection in one update";
    EXPECT_EQ(page().items()[1].name, "b.txt");
    const QModelIndexList selected = page().table()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first().row(), rowOf("a.txt"));
}

TEST_F(FileListViewTest, AnotherThemeDrawsTheListAnew)
{
    view->setList(right, FileListLayout::files, 16, true);
    QSignalSpy resets(&page(), &QAbstractItemModel::modelReset);
    const ThemeSpec before = ThemeStore::shared().current();
    // The loop settles after each of the two changes, so they cannot merge into one and two resets
    // are due. The second also puts the former theme back, since the store is shared with other
    // tests.
    ThemeStore::shared().select(*ThemeSpec::builtIn(QStringLiteral("instrument")));
    settle();
    ThemeStore::shared().select(before);
    settle();
    EXPECT_EQ(resets.count(), 2);
}

} // namespace
} // namespace tarnwick
