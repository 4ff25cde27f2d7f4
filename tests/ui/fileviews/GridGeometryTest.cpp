/*
 * Checks the arithmetic behind the icon grid, with plain numbers in and out and no view. The first
 * two tests cover GridGeometry: how a width and an icon size become columns, cell rectangles and
 * hit tests. The last covers the keyboard: gridMove turns a key into a move, and gridMoveTarget
 * turns a move into an item index.
 */
#include "ui/fileviews/GridGeometry.h"
#include "ui/fileviews/GridMove.h"

#include <QKeySequence>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(GridGeometryTest, ColumnsAndNameLimitFollowTheWidthAndIconSize)
{
    struct Case {
        double width;
        double icon;
        int columns;
        int limit;
    };
    // With 24 for the margins, 800 points leave 776. Seven cells of at least 90 and six gaps of 10
    // need 690, while an eighth column would need 790. Even a width of 0 gives one column.
    const Case cases[] = {
        {800, 64, 7, 21}, {800, 128, 4, 40}, {800, 112, 5, 30}, {300, 64, 2, 29}, {0, 64, 1, 18},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(testing::Message() << each.width << " / " << each.icon);
        EXPECT_EQ(GridGeometry::columnCount(each.width, each.icon), each.columns);
        EXPECT_EQ(GridGeometry::nameLimit(each.width, each.icon), each.limit);
    }
}

TEST(GridGeometryTest, CellsAreCentredAndGapsAndMarginsHoldNoItem)
{
    // 7 columns of 102.3 points: the share fits between 90 and 134.
    const GridGeometry grid(800, 64, 100);
    EXPECT_EQ(grid.columns, 7);
    // 24 is both side margins and 60 the six gaps between seven columns.
    EXPECT_NEAR(grid.cellWidth, (800 - 24 - 60) / 7.0, 1e-9);
    EXPECT_NEAR(grid.left, 12, 1e-9);
    // Item 8 is in row 1, column 1, so it starts one cell and a gap to the right, and 100 + 12
    // points below the first row.
    EXPECT_EQ(grid.cellRect(8), QRectF(12 + grid.cellWidth + 10, 12 + 112, grid.cellWidth, 100));

    // One column wider than iconSize + 70: the cell stops there, centred.
    const GridGeometry wide(200, 64, 100);
    EXPECT_EQ(wide.columns, 1);
    EXPECT_EQ(wide.cellWidth, 134);
    EXPECT_NEAR(wide.left, 12 + (200 - 24 - 134) / 2.0, 1e-9);

    // No room for the icon size at all still lays out one column.
    EXPECT_EQ(GridGeometry::columnCount(800, -40), 1);

    EXPECT_EQ(grid.indexAt(grid.cellRect(9).center(), 20), 9);
    EXPECT_FALSE(grid.indexAt(QPointF(5, 5), 20));                                   // the margin
    EXPECT_FALSE(grid.indexAt(grid.cellRect(1).topLeft() - QPointF(5, 0), 20));      // a column gap
    // Row 0 ends at 112 and row 1 starts at 124, so 117 falls between them.
    EXPECT_FALSE(grid.indexAt(QPointF(grid.cellRect(0).center().x(), 117), 20));     // a row gap
    // cellRect gives a place for index 21 as well; it is the count of 20 passed to indexAt that
    // rules it out.
    EXPECT_FALSE(grid.indexAt(grid.cellRect(21).center(), 20));                      // past the items
    EXPECT_EQ(grid.rowCount(15), 3);
    EXPECT_EQ(grid.contentHeight(15), 24 + 3 * 100 + 2 * 12);
    // The pair is the first row touched and one past the last: row 1 covers 124 to 224 and row 2
    // covers 236 to 336, so 130 to 250 gives 1 and 3.
    EXPECT_EQ(grid.rowsIn(130, 250, 15), (std::pair<qsizetype, qsizetype>{1, 3}));
}

TEST(GridMoveTest, TargetsStopsAndPages)
{
    struct Case {
        GridMove move;
        std::optional<qsizetype> current;
        qsizetype count;
        int columns;
        // No value means that the key moves nothing, either at an edge or because there are no
        // items.
        std::optional<qsizetype> target;
    };
    using enum GridMove;
    // Item 14 of 10 columns is row 1, column 4, so up gives 4 and down 24. A page that overshoots
    // stops in the last row: from 2 of 25 it lands on 22 in the same column, but from 8 there is
    // no such column and it takes the last item, 24.
    const Case cases[] = {
        // From nothing: the first item, the last for End.
        {down, std::nullopt, 25, 10, 0},
        {left, std::nullopt, 25, 10, 0},
        {pageUp, std::nullopt, 25, 10, 0},
        {end, std::nullopt, 25, 10, 24},
        {down, std::nullopt, 0, 10, std::nullopt},
        // Plain steps.
        {right, 4, 25, 10, 5},
        {left, 4, 25, 10, 3},
        {up, 14, 25, 10, 4},
        {down, 14, 25, 10, 24},
        {down, 18, 25, 10, 24},  // into a shorter last row: the last item
        // Edges stop.
        {left, 0, 25, 10, std::nullopt},
        {right, 24, 25, 10, std::nullopt},
        {up, 9, 25, 10, std::nullopt},
        {down, 20, 25, 10, std::nullopt},
        {home, 0, 25, 10, std::nullopt},
        {end, 24, 25, 10, std::nullopt},
        // Pages are 4 rows.
        {pageDown, 2, 25, 10, 22},
        {pageDown, 2, 100, 10, 42},
        {pageDown, 8, 25, 10, 24},
        {pageUp, 27, 40, 10, 7},
        {pageUp, 47, 60, 10, 7},
        {pageUp, 5, 40, 10, std::nullopt},
        {pageDown, 22, 25, 10, std::nullopt},
    };
    for (const Case& each : cases) {
        // In the trace, -1 stands for no current item.
        SCOPED_TRACE(testing::Message() << int(each.move) << " from " << each.current.value_or(-1) << " of "
                                        << each.count);
        EXPECT_EQ(gridMoveTarget(each.move, each.current, each.count, each.columns), each.target);
    }
    EXPECT_EQ(gridMove(Qt::Key_PageDown), GridMove::pageDown);
    EXPECT_EQ(gridMove(Qt::Key_Home), GridMove::home);
    EXPECT_FALSE(gridMove(Qt::Key_Return));
}

} // namespace
} // namespace tarnwick
