/*
 * Checks how columns are fitted into a pane: which ones give way when it is narrow, and which one
 * takes the space left over. Some tests resize a table served by a TableColumnMemory and read the
 * hidden titles after the events have run. Others call the static fitColumns() with no memory
 * present, so the widths change through that call alone.
 */
#include "ui/filelist/HeaderCursorWatcher.h"
#include "ui/filelist/PlainTableFixture.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class TableColumnFitTest : public test::PlainTableTest {
protected:
    // Lists the titles in column order, not in the order in which the columns were hidden.
    QStringList hiddenTitles() const
    {
        QStringList titles;
        for (int column = 0; column < model.columnCount(); ++column) {
            if (hidden(column))
                titles.append(TableColumns::title(*table, column));
        }
        return titles;
    }

    // Resizes the table alone. The window has no layout, so the table can become wider than the
    // window around it.
    void resizeTo(int width)
    {
        table->setGeometry(0, 0, width, 280);
        settle();
    }
};

TEST_F(TableColumnFitTest, ANarrowPaneHidesTheCommentThenTheModificationDateAndAWideOneShowsThemAgain)
{
    columns({{"Name", 150, 100}, {"Size", 70}, {"Modified", 140}, {"Comment", 100}});
    showAt(800);
    const auto memory = remember("list");
    EXPECT_TRUE(hiddenTitles().isEmpty());

    // At 600 the columns would fit, as they need 100 + 70 + 140 + 100 = 410 pixels, so in this
    // table the pane's width decides and not a lack of room. The comment's limit is 640. Each case
    // starts from the state the one before left.
    const QList<std::pair<int, QStringList>> cases{
        {600, {"Comment"}}, {470, {"Modified", "Comment"}}, {700, {}}, {639, {"Comment"}}, {640, {}}};
    for (const auto& [paneWidth, titles] : cases) {
        resizeTo(paneWidth);
        EXPECT_EQ(hiddenTitles(), titles) << paneWidth;
        // At 600 the size and the date take 210 pixels, which leaves 390 for the name.
        EXPECT_EQ(columnsEnd(), table->viewport()->width()) << "the first column fills the pane at " << paneWidth;
    }
    EXPECT_EQ(width(2), 140) << "the modification date comes back in its width";
    EXPECT_EQ(width(3), 100);
}

TEST_F(TableColumnFitTest, TheImagesTableDropsColorDpiDimensionsThenModifiedWhileTheyDoNotFit)
{
    // All of them need 760 pixels with the name at its narrowest.
    columns({{"Name", 300, 300},
             {"#", 26},
             {"Size", 70},
             {"Dimensions", 90},
             {"DPI", 44},
             {"Color", 90},
             {"Modified", 140}});
    showAt(1000);
    const auto memory = remember("images");

    // Each limit is the sum of what is still shown: 760 less 90 for the colour is 670, less 44 is
    // 626, less 90 is 536. Without the date 396 pixels remain, and at 300 nothing more is hidden
    // although these do not fit.
    const QList<std::pair<int, QStringList>> cases{
        {760, {}},
        {759, {"Color"}},
        {670, {"Color"}},
        {669, {"DPI", "Color"}},
        {626, {"DPI", "Color"}},
        {625, {"Dimensions", "DPI", "Color"}},
        {536, {"Dimensions", "DPI", "Color"}},
        {535, {"Dimensions", "DPI", "Color", "Modified"}},
        {300, {"Dimensions", "DPI", "Color", "Modified"}},
        // And back, one at a time, as room is made.
        {625, {"Dimensions", "DPI", "Color"}},
        {669, {"DPI", "Color"}},
        {759, {"Color"}},
        {900, {}},
    };
    for (const auto& [paneWidth, titles] : cases) {
        resizeTo(paneWidth);
        EXPECT_EQ(hiddenTitles(), titles) << paneWidth;
    }
    EXPECT_EQ((QList<int>{width(1), width(2), width(3), width(4), width(5), width(6)}),
              (QList<int>{26, 70, 90, 44, 90, 140}))
        << "columns that came back keep their widths";
}

TEST_F(TableColumnFitTest, AColumnHiddenByTheUserStaysHiddenInAWidePane)
{
    columns({{"Name", 150, 100}, {"Size", 70}, {"Modified", 140}, {"Comment", 100}});
    // Hidden before the memory exists, so it finds the column that way and must not count it among
    // those it may show again.
    table->setColumnHidden(3, true);
    showAt(500);
    const auto memory = remember("list");
    resizeTo(470);
    EXPECT_EQ(hiddenTitles(), (QStringList{"Modified", "Comment"}));
    resizeTo(1200);
    EXPECT_EQ(hiddenTitles(), (QStringList{"Comment"}));
}

TEST_F(TableColumnFitTest, AGapGrowsTheFirstColumnOrTheLastOneAfterTheUserResizedTheFirst)
{
    columns({{"Name", 200}, {"Size", 70}, {"Modified", 140}});
    showAt(413);
    ASSERT_EQ(table->viewport()->width(), 413);

    TableColumnMemory::fitColumns(*table, 413);
    EXPECT_EQ((QList<int>{width(0), width(1), width(2)}), (QList<int>{203, 70, 140}));

    // The widths add up to 413 again once the last column is cut to 137 and then given the 3
    // missing pixels. The name would have become 206 without the recorded resize.
    HeaderCursorWatcher::recordHandResize(*table, 0);
    table->horizontalHeader()->resizeSection(2, 137);
    TableColumnMemory::fitColumns(*table, 413);
    EXPECT_EQ((QList<int>{width(0), width(1), width(2)}), (QList<int>{203, 70, 140}));

    HeaderCursorWatcher::recordHandResize(*table, 1);
    // The widths add up to 413, so 7 pixels are free and the name goes from 203 to 210.
    TableColumnMemory::fitColumns(*table, 420);
    EXPECT_EQ(width(0), 210) << "another column resized by hand gives the gap back to the first";
}

TEST_F(TableColumnFitTest, AFirstColumnAtItsWidestLeavesTheGapAndNoShownColumnChangesNothing)
{
    columns({{"Name", 200, 100, 200}, {"Size", 70}, {"Modified", 140}});
    showAt(413);
    // The widths add up to 410. The name is at its maximum of 200, and the 3 free pixels are not
    // passed on to another column.
    TableColumnMemory::fitColumns(*table, 413);
    EXPECT_EQ((QList<int>{width(0), width(1), width(2)}), (QList<int>{200, 70, 140}));
    EXPECT_EQ(columnsEnd(), 410);

    for (int column = 0; column < 3; ++column)
        table->setColumnHidden(column, true);
    // With no column shown there is none to give the space to. The sizes are read after showing
    // the columns again, as a hidden section reports 0.
    TableColumnMemory::fitColumns(*table, 413);
    for (int column = 0; column < 3; ++column)
        table->setColumnHidden(column, false);
    EXPECT_EQ((QList<int>{width(0), width(1), width(2)}), (QList<int>{200, 70, 140}));
}

} // namespace
} // namespace tarnwick
