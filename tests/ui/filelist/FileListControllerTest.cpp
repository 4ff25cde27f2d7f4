/*
 * Exercises a FileListController and its table with no FileListView around them, so the tests pass
 * the states on by hand. A tab is changed, apply() computes a fresh FileListState from it and
 * hands that to update(), and the tests read the model's rows, the table's selection, the header,
 * the scroll bar and the signals sent meanwhile. Clicks travel the other way, from the table or
 * header into the tab, and meet the controller again at the next apply(). One test skips the tab's
 * own listing and supplies rows made in memory.
 */
#include "ui/PaneFixture.h"
#include "core/columns/ListColumns.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListTableView.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <set>

namespace tarnwick {
namespace {

class FileListControllerTest : public test::PaneWidgetTest {
protected:
    FileListControllerTest()
    {
        // The order matters: setParent() hides a widget, and a child added to a window is not
        // shown along with it afterwards, so the table needs its own show() at the end.
        table = &controller.makeTable();
        table->setParent(&window);
        showWindow(700, 500);
        table->setGeometry(0, 0, 700, 500);
        table->show();
    }

    // The folder "Work": a.txt 5 bytes ... e.txt 1 byte, so size order is
    // the reverse of name order, and a folder "Sub".
    TabModel& listWork(const QStringList& selected = {})
    {
        // The size is the count of names left: a.txt at 0 gets 5 − 0 = 5 bytes and e.txt at 4 gets
        // 1. Sorting by size and by name can therefore never give the same ascending order by
        // accident.
        const QStringList names{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"};
        for (qsizetype at = 0; at < names.size(); ++at)
            temp.file("Work/" + names[at], QByteArray(int(names.size() - at), 'x'));
        temp.folder("Work/Sub");
        return list(PaneSide::left, "Work", selected);
    }

    FileListState stateOf(const TabModel& tab, bool focused = true)
    {
        return FileListState::of(tab, state(), FileListLayout::files, 16, focused, true);
    }

    // The state is computed anew from the tab on each call, so calling this twice without touching
    // the tab hands over equal states. Several tests use the second call to prove that nothing is
    // done again.
    void apply(TabModel& tab, bool focused = true)
    {
        controller.update(state(), tab, PaneSide::left, FileListLayout::files, stateOf(tab, focused));
        settle();
    }

    // Looks the name up in the model's items as they are now, so a row number taken before a reset
    // may be stale after it. Returns −1 when the name is not listed.
    int rowOf(const QString& name) const
    {
        for (int row = 0; row < controller.rowCount(); ++row) {
            if (controller.items()[row].name == name)
                return row;
        }
        return -1;
    }

    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < controller.rowCount(); ++row)
            shown.append(controller.data(controller.index(row, 0)).toString());
        return shown;
    }

    // selectedRows() counts a row only when all its columns are selected, and the set makes the
    // order of selection irrelevant to the comparisons.
    std::set<int> tableRows() const
    {
        std::set<int> rows;
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            rows.insert(index.row());
        return rows;
    }

    // visualRect() answers in the viewport's coordinates, which is why the click goes to the
    // viewport and not to the table. The row has to be scrolled into view already, or the point
    // lies outside the viewport.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers,
                          table->visualRect(controller.index(row, 0)).center());
        settle();
    }

    // Finds the section by column id, so the tests do not depend on the column order. A failed
    // ASSERT here returns from this helper alone; the calling test goes on.
    void clickHeader(const QString& id)
    {
        int section = -1;
        for (int at = 0; at < controller.columns().size(); ++at) {
            if (controller.columns()[at].id == id)
                section = at;
        }
        ASSERT_GE(section, 0) << id.toStdString();
        QHeaderView* header = table->horizontalHeader();
        // Ten pixels into the section keeps the press off the divider at its edge, where the
        // header would start a resize instead of a click.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
        settle();
    }

    FileListController controller{defaults};
    // Does not own the table: the constructor made it a child of the window.
    FileListTableView* table = nullptr;
};

// The heights follow from the larger of the icon and the rounded 1.3 × font, plus 8, plus the
// spacing. For {16, 13, 4} that is 17 + 8 + 4 = 29, and for {32, 12, 4} the icon wins over 16,
// giving 32 + 8 + 4 = 44. At the spacing's lower limit the 8 is used up and the bare line of 17
// remains.
TEST(FileListControllerRowHeightTest, RowHeightComesFromTheScale)
{
    const struct {
        ListScale scale;
        int height;
    } cases[] = {
        {{16, 13, 0}, 25},   // 1.3 × 13 = 16.9 gives 17
        {{16, 13, -20}, 17}, // the spacing counts as −8 at least
        {{16, 13, 4}, 29},
        {{32, 12, 4}, 44},   // a large icon sets the line
    };
    for (const auto& entry : cases)
        EXPECT_EQ(FileListController::rowHeight(entry.scale), entry.height)
            << entry.scale.icon << " " << entry.scale.font << " " << entry.scale.spacing;
}

TEST_F(FileListControllerTest, TheFirstStateInstallsTheColumnsAndListsTheRows)
{
    TabModel& tab = listWork();
    apply(tab);
    QStringList ids;
    for (const FileListColumn& column : controller.columns())
        ids.append(column.id);
    EXPECT_EQ(ids, (QStringList{"name", "tag", "size", "modified"}));
    EXPECT_EQ(names(), (QStringList{"..", "Sub", "a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
    // The new columns are fitted to the rows, and the name takes the rest.
    EXPECT_EQ(controller.columnWidth(2), std::lround(controller.fittingWidth(2))) << "the sizes' width";
    EXPECT_EQ(controller.columnWidth(3), std::lround(controller.fittingWidth(3))) << "the dates' width";
    EXPECT_EQ(controller.columnWidth(1), 26) << "the tags keep their ideal width";
    // The sections add up to exactly the viewport's width, so there is neither a gap on the right
    // nor a need to scroll sideways.
    EXPECT_EQ(table->horizontalHeader()->length(), table->viewport()->width());
    EXPECT_TRUE(controller.pendingFits().isEmpty());
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), FileListController::rowHeight(stateOf(tab).scale));
    EXPECT_EQ(controller.data(controller.index(rowOf("a.txt"), 2)).toString(), "5 B");
    EXPECT_EQ(controller.data(controller.index(rowOf("Sub"), 2)).toString(), "––") << "a folder not measured";
    EXPECT_FALSE(controller.data(controller.index(rowOf("a.txt"), 0), Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(FileListControllerTest, ASelectionChangeRefreshesOnlyTheRowsItFlipsWithoutAReset)
{
    TabModel& tab = listWork();
    apply(tab);
    // The spies are made after the first apply(), so the reset that loads the rows is not counted.
    QSignalSpy resets(&controller, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&controller, &QAbstractItemModel::dataChanged);
    // Collects the rows reported since the last call and empties the spy, so each check covers a
    // single apply(). It also holds every signal to one row and the full range of columns, as a
    // selected row is redrawn over its whole width.
    const auto changedRows = [&] {
        std::set<int> rows;
        for (const QList<QVariant>& change : std::as_const(changes)) {
            const auto first = change[0].value<QModelIndex>();
            const auto last = change[1].value<QModelIndex>();
            EXPECT_EQ(first.row(), last.row()) << "one row per change";
            EXPECT_EQ(first.column(), 0);
            EXPECT_EQ(last.column(), controller.columnCount() - 1);
            rows.insert(first.row());
        }
        changes.clear();
        return rows;
    };

    tab.setSelection({url("Work/b.txt")});
    apply(tab);
    EXPECT_EQ(changedRows(), std::set{rowOf("b.txt")});
    EXPECT_EQ(tableRows(), std::set{rowOf("b.txt")});

    // b.txt is selected before and after, so it must not be reported; d.txt alone flips.
    tab.setSelection({url("Work/b.txt"), url("Work/d.txt")});
    apply(tab);
    EXPECT_EQ(changedRows(), std::set{rowOf("d.txt")});

    tab.setSelection({url("Work/d.txt")});
    apply(tab);
    EXPECT_EQ(changedRows(), std::set{rowOf("b.txt")});
    EXPECT_EQ(tableRows(), std::set{rowOf("d.txt")});

    // The pane losing the focus changes the look of every selected row.
    apply(tab, false);
    // b.txt left the selection in the step before, so d.txt is the one selected row to redraw. The
    // focus is repainted through dataChanged as well, and the reset count stays 0 over the whole
    // test.
    EXPECT_EQ(changedRows(), std::set{rowOf("d.txt")});
    EXPECT_EQ(resets.count(), 0);
}

TEST_F(FileListControllerTest, ANewListingOrLookResetsTheModel)
{
    TabModel& tab = listWork();
    apply(tab);
    QSignalSpy resets(&controller, &QAbstractItemModel::modelReset);
    apply(tab);
    EXPECT_EQ(resets.count(), 0) << "the same state";

    // The new file reaches the model in two steps: reload() makes the tab list the folder again,
    // and the apply() after it brings the new rows to the controller.
    temp.file("Work/f.txt", "x");
    tab.reload();
    settle();
    apply(tab);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_NE(rowOf("f.txt"), -1);

    state().setListFontSize(14);
    apply(tab);
    EXPECT_EQ(resets.count(), 2) << "a new scale";
    // The font size is the only part of the scale changed here, so the icon stays 16 and the
    // spacing 4. The counts are cumulative: one reset for the new file, one for the scale.
    EXPECT_EQ(table->verticalHeader()->defaultSectionSize(), FileListController::rowHeight({16, 14, 4}));
}

// The danger on this path is a loop: the table tells the tab, the tab's new state sets the table,
// and the table tells the tab again. Both sides' signals are counted before and after apply() to
// show that the round ends after one step.
TEST_F(FileListControllerTest, SelectionFlowsBothWaysWithoutEcho)
{
    TabModel& tab = listWork();
    apply(tab);
    QSignalSpy tabSelections(&tab.selectionState(), &TabSelection::selectionChanged);
    QSignalSpy tableSelections(table->selectionModel(), &QItemSelectionModel::selectionChanged);
    // Taken before the click, because the epoch must stay the same when the selection comes from
    // the table. That is what tells such a change from one the tab made itself.
    const qint64 epoch = tab.selectionEpoch();

    // The table to the tab: the click is the tab's selection, told once, and
    // the state that comes back puts nothing on the table again.
    clickRow(rowOf("c.txt"));
    EXPECT_EQ(tab.selection(), QSet<QUrl>{url("Work/c.txt")});
    EXPECT_EQ(tabSelections.count(), 1);
    EXPECT_EQ(tableSelections.count(), 1);
    EXPECT_EQ(tab.selectionEpoch(), epoch) << "a change from the table asks for no reveal";
    apply(tab);
    EXPECT_EQ(tabSelections.count(), 1);
    EXPECT_EQ(tableSelections.count(), 1);

    clickRow(rowOf("e.txt"), Qt::ControlModifier);
    EXPECT_EQ(tab.selection(), (QSet<QUrl>{url("Work/c.txt"), url("Work/e.txt")}));
    apply(tab);
    EXPECT_EQ(tabSelections.count(), 2);

    // The tab to the table: put on the table once, not reported back, so a
    // selected URL the table has no row for stays selected in the tab.
    tab.setSelection({url("Work/a.txt"), url("Work/gone.txt")});
    apply(tab);
    EXPECT_EQ(tableRows(), std::set{rowOf("a.txt")});
    // The third signal is setSelection()'s own. Had the table reported its rows back, there would
    // be a fourth, and gone.txt, which has no row, would have dropped out of the tab's selection.
    EXPECT_EQ(tabSelections.count(), 3);
    EXPECT_EQ(tab.selection(), (QSet<QUrl>{url("Work/a.txt"), url("Work/gone.txt")}));
}

TEST_F(FileListControllerTest, HeaderClicksSortBySizeAndBack)
{
    TabModel& tab = listWork();
    apply(tab);
    QSignalSpy resets(&controller, &QAbstractItemModel::modelReset);

    clickHeader("size");
    ASSERT_EQ(tab.sortOrder().size(), 1);
    EXPECT_EQ(tab.sortOrder().first(), (SortDescriptor{FileItemKey::size, true}));
    apply(tab);
    // mid(2) skips ".." and "Sub", which stay on top under either sort; the files then run from 1
    // byte to 5.
    EXPECT_EQ(names().mid(2), (QStringList{"e.txt", "d.txt", "c.txt", "b.txt", "a.txt"}));
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);

    clickHeader("size");
    EXPECT_EQ(tab.sortOrder().first(), (SortDescriptor{FileItemKey::size, false}));
    apply(tab);
    EXPECT_EQ(names().mid(2), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);

    clickHeader("name");
    EXPECT_EQ(tab.sortOrder().first(), (SortDescriptor{FileItemKey::name, true}));
    apply(tab);
    EXPECT_EQ(names().mid(2), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"}));
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 0);
    // Ascending size reverses the files and descending size turns them back, which makes two
    // resets. Sorting by name afterwards yields the same a to e order, so the third click moves
    // the indicator but loads no rows.
    EXPECT_EQ(resets.count(), 2) << "a new order arrives as new rows; the same rows again reload nothing";
}

TEST_F(FileListControllerTest, AColumnThatCannotSortLeavesTheOrder)
{
    // The preferences have to be stored before the first apply(), as that is when the columns are
    // installed. The added column is expected last.
    ColumnPrefs prefs;
    prefs.added = {"owner"};
    saveColumnPrefs(prefs, columnPrefsKey("left", "list"), defaults);
    TabModel& tab = listWork();
    apply(tab);
    ASSERT_EQ(controller.columns().last().id, "owner");
    const QList<SortDescriptor> before = tab.sortOrder();
    clickHeader("owner");
    EXPECT_EQ(tab.sortOrder(), before);
    EXPECT_EQ(table->horizontalHeader()->sortIndicatorSection(), 0) << "the indicator stays with the name";
}

TEST_F(FileListControllerTest, EachTabKeepsItsScrollPosition)
{
    for (int at = 0; at < 200; ++at)
        temp.file(QStringLiteral("Long/file%1.txt").arg(at, 3, 10, QChar('0')));
    TabModel& first = list(PaneSide::left, "Long");
    apply(first);
    // 200 rows are far taller than the 500 high table, so 600 is a position the bar can really
    // take.
    table->verticalScrollBar()->setValue(600);

    temp.folder("Work");
    state().left().openTab(url("Work"));
    settle();
    TabModel& second = *state().left().activeTab();
    // Both tabs share one table with one scroll bar, so the controller has to remember 600 for the
    // first tab when the second takes over, and put it back once the first tab's rows are loaded
    // again.
    apply(second);
    EXPECT_EQ(table->verticalScrollBar()->value(), 0) << "a tab seen first starts at the top";

    apply(first);
    EXPECT_EQ(table->verticalScrollBar()->value(), 600);
}

TEST_F(FileListControllerTest, ATabSelectionOffScreenIsScrolledIntoViewOnlyWhenTheTabAsks)
{
    for (int at = 0; at < 200; ++at)
        temp.file(QStringLiteral("Long/file%1.txt").arg(at, 3, 10, QChar('0')));
    TabModel& tab = list(PaneSide::left, "Long");
    apply(tab);
    tab.setSelection({url("Long/file150.txt")});
    apply(tab);
    const QRect shown = table->visualRect(controller.index(rowOf("file150.txt"), 0));
    EXPECT_TRUE(table->viewport()->rect().intersects(shown)) << "a selection made by the tab is brought into view";

    // Back at the top, file150.txt is selected but out of sight again. The Ctrl click adds
    // file002.txt to it, so a controller that revealed the selection after every change would jump
    // down to file150.txt.
    table->verticalScrollBar()->setValue(0);
    clickRow(rowOf("file002.txt"), Qt::ControlModifier);
    apply(tab);
    EXPECT_EQ(table->verticalScrollBar()->value(), 0) << "the user's own selection does not move the list";
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

// A big folder's rows are looked at in runs on the thread pool: every row of
// every run is found, by comparing a few URLs or through the index of all.
TEST_F(FileListControllerTest, SelectedRowsAreFoundAcrossABigFoldersRuns)
{
    // The items exist in memory only; no file is written. Five digits with leading zeros keep name
    // order equal to number order.
    QList<FileItem> listed;
    for (int at = 0; at < 20'000; ++at)
        listed.append(test::namedItem(temp / "Big", QStringLiteral("file%1.txt").arg(at, 5, 10, QChar('0'))));
    TabModel& tab = *state().left().activeTab();
    FileListState big = stateOf(tab);
    big.items = DisplayRows(listed);
    // Selects the URLs of the given rows, passes the state straight to update() and reads the
    // table back. The state holds no parent row, so row n of the table is listed[n].
    const auto rowsFor = [&](const QList<int>& rows) {
        big.selection.clear();
        for (const int row : rows)
            big.selection.insert(listed[row].url);
        controller.update(state(), tab, PaneSide::left, FileListLayout::files, big);
        return tableRows();
    };
    const QList<int> few{3, 8191, 8192, 19'999};
    EXPECT_EQ(rowsFor(few), (std::set<int>{3, 8191, 8192, 19'999})) << "row by row, before any index";
    // The numbers lie on both sides of 8192 and 16'384 and at both ends of the list, where a run
    // that starts or stops one row off would lose or repeat a row. Seven URLs instead of four are
    // what moves the search over to the index.
    const QList<int> many{0, 1, 8191, 8192, 16'383, 16'384, 19'999};
    EXPECT_EQ(rowsFor(many), (std::set<int>(many.begin(), many.end()))) << "through the index";
    // One row after seven also shows that the earlier rows are deselected.
    EXPECT_EQ(rowsFor({12'345}), std::set<int>{12'345});
}

} // namespace
} // namespace tarnwick
