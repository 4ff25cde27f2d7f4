/*
 * Checks the board of light and dark grey squares twice, as the list of dark squares and as
 * painted pixels, so that the two agree.
 */
#include "ui/photoeditor/TransparencyGrid.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(TransparencyGridTest, ATwentyPointBoardHasThreeRowsAndColumnsCutAtTheEdge)
{
    const std::vector<QRectF> dark = TransparencyGrid::darkSquares(QSizeF(20, 20));
    // Squares are 8 points wide and the top-left one is light. 20 / 8 rounds up to 3 rows and
    // columns. The list keeps whole squares, here up to 24; only the picture cuts them at 20.
    EXPECT_EQ(dark, (std::vector<QRectF>{{8, 0, 8, 8}, {0, 8, 8, 8}, {16, 8, 8, 8}, {8, 16, 8, 8}}));

    const QImage board = TransparencyGrid::board(QSize(20, 20), 1).toImage();
    ASSERT_EQ(board.size(), QSize(20, 20));
    const QColor light = QColor::fromRgbF(0.85f, 0.85f, 0.85f);
    const QColor darkGrey = QColor::fromRgbF(0.65f, 0.65f, 0.65f);
    EXPECT_EQ(board.pixelColor(2, 2).rgb(), light.rgb());
    EXPECT_EQ(board.pixelColor(10, 2).rgb(), darkGrey.rgb());
    EXPECT_EQ(board.pixelColor(2, 10).rgb(), darkGrey.rgb());
    EXPECT_EQ(board.pixelColor(10, 10).rgb(), light.rgb());
    // The last column is 4 points wide, dark in the middle row.
    EXPECT_EQ(board.pixelColor(19, 10).rgb(), darkGrey.rgb());
    EXPECT_EQ(board.pixelColor(19, 19).rgb(), light.rgb());
}

TEST(TransparencyGridTest, ABoardWithoutWidthOrHeightHasNoSquares)
{
    // One missing side is enough for an empty list.
    EXPECT_TRUE(TransparencyGrid::darkSquares(QSizeF(0, 40)).empty());
    EXPECT_TRUE(TransparencyGrid::darkSquares(QSizeF(40, 0)).empty());
}

} // namespace
} // namespace tarnwick
