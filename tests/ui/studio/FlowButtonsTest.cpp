/*
 * Checks how a grid of action buttons picks its number of columns, places its cells, reports its
 * height and passes presses on. The layout tests build a grid from numbered items, lay it out at a
 * chosen width and compare positions worked out from the cells' geometry. The press test reads the
 * numbers that the items' actions left in the fixture. The last two tests look at a cell's label
 * and plate under the plain theme.
 */
#include "ui/studio/FlowButtons.h"

#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"

#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

// The wrapping grid of plain action buttons of the studio's cards.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class FlowButtons : public test::CurrentThemeTest {
protected:
    using Grid = ::tarnwick::FlowButtons;

    // Items "1"…"n", each recording its number when pressed.
    QList<Grid::Item> numbered(int count)
    {
        // The lambda copies `index`, so a press records the number its item was made with. It
        // reaches `pressed` through the fixture, which outlives the grids local to the tests.
        QList<Grid::Item> items;
        for (int index = 1; index <= count; ++index)
            items.append({QString::number(index), [this, index] { pressed.append(index); }});
        return items;
    }
    static void layOut(Grid& grid, int width)
    {
        // The height is the grid's own answer for this width, so the rows get just the room they
        // ask for.
        grid.resize(width, grid.heightForWidth(width));
        grid.show();
        // The inner layout of a cell is run at once, because the tests read label sizes and texts
        // without going through the event loop.
        for (FlowButton* cell : grid.cells())
            cell->layout()->activate();
    }
    // The (row, column) of each cell, in item order, from where it lies.
    static QList<std::pair<int, int>> places(const Grid& grid)
    {
        QList<std::pair<int, int>> found;
        for (FlowButton* cell : grid.cells()) {
            const QRect at = cell->geometry();
            // Dividing by cell plus gap gives the index: at 250 wide a cell of 121 at x 129 is in
            // column 129 / (121 + 8) = 1. This counts on the cells sharing one size.
            found.append({at.top() / (at.height() + Grid::kSpacing), at.left() / (at.width() + Grid::kSpacing)});
        }
        return found;
    }

    QList<int> pressed;
};

TEST_F(FlowButtons, TheColumnsAreAsManyAsFitAtLeast104Wide)
{
    // Each further column needs 104 more and a gap of 8: two need 2 × 104 + 8 = 216, three need 3
    // × 104 + 2 × 8 = 328. Below 104 one column remains.
    const struct {
        int width;
        int columns;
    } cases[] = {{0, 1}, {103, 1}, {215, 1}, {216, 2}, {250, 2}, {327, 2}, {328, 3}, {500, 4}};
    for (const auto& each : cases)
        EXPECT_EQ(Grid::columnsFor(each.width), each.columns) << each.width;
}

TEST_F(FlowButtons, NoItemsGiveAnEmptyGrid)
{
    Grid grid({});
    layOut(grid, 250);
    EXPECT_TRUE(grid.cells().isEmpty());
    EXPECT_EQ(grid.rows(), 0);
    EXPECT_EQ(grid.heightForWidth(250), 0);
}

TEST_F(FlowButtons, FewerItemsThanColumnsTakeTheFirstColumnsAtTheirShare)
{
    Grid grid(numbered(3));
    layOut(grid, 500);
    ASSERT_EQ(grid.columns(), 4);
    EXPECT_EQ(places(grid), (QList<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 2}}));
    // Four equal columns of (500 - 3 × 8) / 4 = 119, the last one empty.
    for (qsizetype index = 0; index < grid.cells().size(); ++index) {
        const QRect cell = grid.cells()[index]->geometry();
        EXPECT_NEAR(cell.width(), 119, 1) << index;
        EXPECT_NEAR(cell.left(), index * 127, 1) << index;
    }
    // The third cell ends near 2 × 127 + 119 = 373, before the fourth column's start at 381.
    EXPECT_LT(grid.cells().last()->geometry().right(), 500 - 119);
}

TEST_F(FlowButtons, SevenItemsAt250WideMakeFourRowsTheLastHoldingOne)
{
    Grid grid(numbered(7));
    layOut(grid, 250);
    EXPECT_EQ(grid.columns(), 2);
    EXPECT_EQ(grid.rows(), 4);
    EXPECT_EQ(places(grid).last(), std::make_pair(3, 0));
    const int cell = grid.cells().first()->height();
    // Gaps lie between rows and not after the last, so four rows have three.
    EXPECT_EQ(grid.heightForWidth(250), 4 * cell + 3 * Grid::kSpacing);
    EXPECT_EQ(grid.cells()[2]->geometry().top(), cell + Grid::kSpacing) << "rows 8 apart";

    // Wider, the same items are placed again in four columns.
    layOut(grid, 500);
    EXPECT_EQ(grid.columns(), 4);
    EXPECT_EQ(grid.rows(), 2);
    EXPECT_EQ(places(grid).at(4), std::make_pair(1, 0));
    EXPECT_EQ(grid.heightForWidth(500), 2 * cell + Grid::kSpacing);
}

TEST_F(FlowButtons, PressingACellCallsItsOwnAction)
{
    Grid grid(numbered(5));
    layOut(grid, 250);
    // Index 3 holds the item numbered 4. Pressing it before the first one shows that order and
    // identity both come through.
    QTest::mouseClick(grid.cells()[3], Qt::LeftButton);
    QTest::mouseClick(grid.cells()[0], Qt::LeftButton);
    EXPECT_EQ(pressed, (QList<int>{4, 1}));
}

TEST_F(FlowButtons, ALongTitleShrinksToFourFifthsThenIsCutOnOneLine)
{
    use(plainTheme());
    const QString title = u"Speed up the pauses"_s;
    Grid grid({{title, {}}});
    FlowButton& cell = *grid.cells().first();
    const ThemeText& label = cell.label();
    EXPECT_EQ(label.style().size, 12);
    EXPECT_TRUE(label.style().tracking);
    EXPECT_FALSE(label.style().wraps);
    EXPECT_EQ(label.ink(), Theme::text().resolve());

    const int natural = label.sizeHint().width();
    // A little short of room: smaller, whole.
    layOut(grid, natural * 9 / 10 + 12);
    // The shrinking below is measured on a single column, so the width has to stay under 216. A
    // wide font could break that, hence the printed width.
    ASSERT_EQ(grid.columns(), 1) << natural;
    EXPECT_LT(label.shownSize(), 12);
    // The floor is 12 × 0.8 = 9.6.
    EXPECT_GE(label.shownSize(), 12 * 0.8);
    EXPECT_EQ(label.shownText(), title);

    // Far too narrow: at 80 % and cut, still one line high.
    const int oneLine = cell.height();
    layOut(grid, natural / 2);
    EXPECT_DOUBLE_EQ(label.shownSize(), 12 * 0.8);
    EXPECT_TRUE(label.shownText().endsWith(u'…')) << label.shownText().toStdString();
    EXPECT_EQ(cell.height(), oneLine);
}

TEST_F(FlowButtons, EveryCellHasTheSamePlateOfTheTextAtEightPercent)
{
    use(plainTheme());
    Grid grid(numbered(2));
    const QColor text = Theme::text().resolve();
    for (FlowButton* cell : grid.cells()) {
        EXPECT_EQ(cell->plate().rgb(), text.rgb());
        EXPECT_NEAR(cell->plate().alphaF(), text.alphaF() * 0.08, 0.005);
        EXPECT_FALSE(cell->isCheckable()) << "no selected look";
    }
}

} // namespace
} // namespace tarnwick
