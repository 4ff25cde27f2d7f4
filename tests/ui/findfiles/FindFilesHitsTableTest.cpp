#include "ui/findfiles/FindFilesHitsTable.h"

#include "core/files/FileItem.h"
#include "ui/findfiles/FindFilesResultsModel.h"
#include "ui/kit/ScrollerFader.h"
#include "platform/time/Clock.h"

#include "support/EventLoop.h"
#include "support/PaintRegions.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A shown table of hits with room for about 13 rows.
class FindFilesHitsTableTest : public ::testing::Test {
protected:
    FindFilesHitsTableTest()
    {
        table.resize(600, 320);
        table.show();
    }

    void append(int count)
    {
        for (int index = 0; index < count; ++index) {
            const int number = int(hits.size());
            FileItem item;
            item.url = QUrl::fromLocalFile(u"/srv/Work/hit %1.psd"_s.arg(number));
            item.name = u"hit %1.psd"_s.arg(number);
            item.size = 1'000 + number;
            hits.append(std::move(item));
        }
        model.hitsChanged();
    }

    // Waits for the table's layout to set the scroll range of the rows, then
    // delivers whatever painting that asked for.
    void laidOut()
    {
        const int rows = int(hits.size());
        ASSERT_TRUE(test::spinUntil([&] {
            const int shown = table.viewport()->height() / 24;
            return table.verticalScrollBar()->maximum() == std::max(rows - shown, 0)
                || table.verticalScrollBar()->maximum() == std::max(rows * 24 - table.viewport()->height(), 0);
        }));
        QCoreApplication::sendPostedEvents();
    }

    QList<FileItem> hits;
    FindFilesResultsModel model{hits};
    FindFilesHitsTable table{model, 24};
    test::PaintRegions rows{*table.viewport()};
    test::PaintRegions bar{*table.verticalScrollBar()};
};

TEST_F(FindFilesHitsTableTest, RowsArrivingBelowTheScreenRepaintNoRowsWhileRowsOnScreenAndResetsDo)
{
    append(40);
    laidOut();
    ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); })) << "the first rows are painted";

    rows.regions.clear();
    append(40);
    laidOut();
    EXPECT_TRUE(rows.regions.isEmpty()) << "nothing on screen changed";
    // The range the rows gave is the one a whole layout gives.
    const int grown = table.verticalScrollBar()->maximum();
    table.setFont(QFont(table.font().family(), table.font().pointSize() + 1));
    ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); })) << "a new font lays the table out whole";
    EXPECT_EQ(table.verticalScrollBar()->maximum(), grown);

    // Scrolled to the end, rows that arrive show once scrolled to.
    table.scrollToBottom();
    laidOut();
    append(40);
    laidOut();
    rows.regions.clear();
    table.scrollToBottom();
    ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); }));
    EXPECT_TRUE(table.viewport()->rect().contains(table.visualRect(model.index(119, 0)))) << "the last hit shows";

    // A new search: the reset repaints, and rows arriving on the empty
    // screen are painted.
    rows.regions.clear();
    hits.clear();
    model.hitsChanged();
    ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); })) << "the reset";
    rows.regions.clear();
    append(3);
    laidOut();
    ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); })) << "rows on screen";
    EXPECT_EQ(table.rowAt(2 * 24 + 12), 2);
    EXPECT_TRUE(test::spinUntil([&] { return !table.verticalScrollBar()->isVisibleTo(&table); }))
        << "three rows need no scroll bar";
}

// A scroll bar appearing beside the rows narrows them: the rows are painted
// once, at their new widths, whether the bar comes with the first rows or
// with rows arriving below a screen they fill exactly.
TEST_F(FindFilesHitsTableTest, AScrollBarAppearingBesideTheRowsRepaintsThemOnceAtTheirNewWidths)
{
    struct Case {
        const char* name;
        int screenRows; // rows the screen holds exactly; 0 for the fixture's
        QList<int> batches;
    };
    const Case cases[] = {
        {"the bar comes with the first rows", 0, {40}},
        {"rows fill the screen, then more arrive below it", 13, {13, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hits.clear();
        model.hitsChanged();
        if (c.screenRows > 0)
            table.resize(600, c.screenRows * 24 + table.height() - table.viewport()->height());
        laidOut();
        test::runEventLoop(std::chrono::milliseconds(50));
        ASSERT_FALSE(table.verticalScrollBar()->isVisibleTo(&table));
        const int wide = table.viewport()->width();

        for (const int count : c.batches) {
            rows.regions.clear();
            append(count);
            laidOut();
        }
        ASSERT_TRUE(test::spinUntil([&] { return table.viewport()->width() < wide; })) << "the bar shows";
        test::runEventLoop(std::chrono::milliseconds(50));
        int whole = 0;
        for (const QRegion& painted : rows.regions)
            whole += painted.contains(table.viewport()->rect()) ? 1 : 0;
        EXPECT_EQ(whole, 1) << "rows painted whole this many times";
        EXPECT_EQ(rows.regions.size(), 1);
        const int size = FindFilesResultsModel::size;
        EXPECT_EQ(table.columnViewportPosition(size) + table.columnWidth(size), table.viewport()->width())
            << "the columns fill the narrower rows";
        EXPECT_EQ(table.columnWidth(FindFilesResultsModel::name) + table.columnWidth(FindFilesResultsModel::folder),
                  table.viewport()->width() - 84);
        laidOut();
    }
}

// A narrower table narrows its columns and paints its rows again.
TEST_F(FindFilesHitsTableTest, ANewWidthRepaintsTheRowsAtTheNewColumnWidths)
{
    append(5);
    laidOut();
    ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); }));
    test::runEventLoop(std::chrono::milliseconds(50));
    for (const int width : {420, 700}) {
        SCOPED_TRACE(width);
        rows.regions.clear();
        table.resize(width, table.height());
        ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); }));
        test::runEventLoop(std::chrono::milliseconds(50));
        ASSERT_EQ(rows.regions.size(), 1);
        EXPECT_TRUE(rows.regions.front().contains(table.viewport()->rect()));
        const int size = FindFilesResultsModel::size;
        EXPECT_EQ(table.columnViewportPosition(size) + table.columnWidth(size), table.viewport()->width());
    }
}

// The program's bars lie over the rows: a handle that shrinks as rows
// arrive below the screen repaints the rows under its strip, and no more.
TEST_F(FindFilesHitsTableTest, UnderOverlayBarsRowsArrivingBelowTheScreenRepaintOnlyTheStripUnderTheBar)
{
    ScrollerFader fader(Clock::system());
    fader.install();
    append(40);
    laidOut();
    ASSERT_TRUE(test::spinUntil([&] { return !rows.regions.isEmpty(); })) << "the first rows are painted";

    rows.regions.clear();
    append(40);
    laidOut();
    const QScrollBar& shown = *table.verticalScrollBar();
    const QRect strip(table.viewport()->mapFromGlobal(shown.mapToGlobal(QPoint(0, 0))), shown.size());
    ASSERT_GT(strip.width(), 0);
    for (const QRegion& painted : rows.regions)
        EXPECT_TRUE(strip.contains(painted.boundingRect())) << "rows away from the bar were painted";
}

TEST_F(FindFilesHitsTableTest, TheScrollBarRepaintsWhileItsHandleShrinksAndNotOnceItIsAtItsLeast)
{
    append(20);
    laidOut();
    ASSERT_TRUE(test::spinUntil([&] { return !bar.regions.isEmpty(); }));
    bar.regions.clear();
    append(20);
    laidOut();
    ASSERT_TRUE(test::spinUntil([&] { return !bar.regions.isEmpty(); })) << "a shorter handle";

    // Thousands of rows put the handle at its least length; more rows then
    // leave the bar as it is drawn.
    append(4000);
    laidOut();
    ASSERT_TRUE(test::spinUntil([&] { return !bar.regions.isEmpty(); }));
    bar.regions.clear();
    append(40);
    laidOut();
    EXPECT_TRUE(bar.regions.isEmpty());

    // A move of the handle repaints it.
    table.verticalScrollBar()->setValue(table.verticalScrollBar()->maximum());
    ASSERT_TRUE(test::spinUntil([&] { return !bar.regions.isEmpty(); }));
}

} // namespace
} // namespace tarnwick
