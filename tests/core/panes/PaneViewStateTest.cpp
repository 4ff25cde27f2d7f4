/*
 * Checks the state a pane holds beside its files: the view mode, the icon sizes, the active tab,
 * and a page or a tool. The fixture opens one pane on a temporary folder; the tests write through
 * the setters, read the getters back and count notices with counter(). A write that changes
 * nothing has to stay silent, so an expected count depends on the value that the writes before it
 * left behind.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Counts the emissions of one signal of the pane.
std::shared_ptr<int> counter(PaneModel& pane, void (PaneModel::*signal)())
{
    // Owned jointly by the caller and the connected lambda, so a signal sent after the test body
    // has ended, as during teardown, still has a counter to write to.
    auto count = std::make_shared<int>(0);
    QObject::connect(&pane, signal, [count] { ++*count; });
    return count;
}

class PaneViewStateTest : public TempFolderTest {
protected:
    // The destructor body runs before the members are destroyed, so listings are delivered while
    // the pane still exists.
    ~PaneViewStateTest() override { deliverListings(); }

    PaneModel pane{QUrl::fromLocalFile(temp.path())};
};

} // namespace

TEST_F(PaneViewStateTest, StartsWithTheDocumentedValues)
{
    EXPECT_EQ(pane.tabs().size(), 1);
    EXPECT_EQ(pane.activeIndex(), 0);
    EXPECT_FALSE(pane.focus().isOn());
    EXPECT_FALSE(pane.page());
    EXPECT_FALSE(pane.tool());
    EXPECT_EQ(pane.viewMode(), ViewMode::list);
    EXPECT_EQ(pane.gridIconSize(), 80);
    EXPECT_EQ(pane.rowIconSize(), 16);
    EXPECT_FALSE(pane.id().isNull());
}

TEST_F(PaneViewStateTest, EveryViewModeWriteResetsTheTabsMediaFilters)
{
    pane.openTab();
    const auto modes = counter(pane, &PaneModel::viewModeChanged);
    const struct {
        ViewMode mode;
        MediaFilter filter;
    } cases[] = {
        {ViewMode::slides, MediaFilter::documents}, {ViewMode::images, MediaFilter::images},
        {ViewMode::video, MediaFilter::video},      {ViewMode::preview, MediaFilter::none},
        {ViewMode::icons, MediaFilter::none},       {ViewMode::list, MediaFilter::none},
    };
    for (const auto& step : cases) {
        pane.setViewMode(step.mode);
        for (const TabModel* tab : pane.tabs())
            EXPECT_EQ(tab->mediaFilter(), step.filter) << step.mode.rawValue().toStdString();
    }
    // The pane starts in list mode and the table runs from slides round to list, so each of the
    // six writes is a change.
    EXPECT_EQ(*modes, 6);

    // The same mode again: no notice of the mode, but a hand-set filter is reset.
    pane.tabs()[0]->setMediaFilter(MediaFilter::images);
    int filterChanges = 0;
    QObject::connect(&pane.tabs()[1]->displayOptions(), &TabDisplayOptions::mediaFilterChanged,
                     [&] { ++filterChanges; });
    pane.setViewMode(ViewMode::list);
    EXPECT_EQ(*modes, 6);
    EXPECT_EQ(pane.tabs()[0]->mediaFilter(), MediaFilter::none);
    // The second tab already had the filter none from the last step, so its reset is no change and
    // emits nothing.
    EXPECT_EQ(filterChanges, 0);
}

TEST_F(PaneViewStateTest, APageAndAToolPushEachOtherOut)
{
    const auto pages = counter(pane, &PaneModel::pageChanged);
    const auto tools = counter(pane, &PaneModel::toolChanged);
    const PaneTool sizeMap = PaneTool::sizeMap(QUrl::fromLocalFile("/data"), PaneSide::right);

    pane.setTool(sizeMap);
    pane.setTool(sizeMap);
    EXPECT_EQ(*tools, 1);
    pane.setPage(PanePage{QUrl::fromLocalFile("/doc.pdf"), "doc"});
    EXPECT_FALSE(pane.tool());
    // One notice for setting the tool and one for its removal by setPage; the second, equal
    // setTool added none.
    EXPECT_EQ(*tools, 2);
    pane.setTool(PaneTool::journal());
    EXPECT_FALSE(pane.page());
    EXPECT_EQ(*pages, 2);

    // Tools are equal by kind and payload.
    EXPECT_EQ(PaneTool::journal(), PaneTool::journal());
    EXPECT_NE(sizeMap, PaneTool::sizeMap(QUrl::fromLocalFile("/data"), std::nullopt));
    EXPECT_NE(sizeMap, PaneTool::journal());
}

TEST_F(PaneViewStateTest, ZoomStepsAndClampsByTheModesLimits)
{
    // A step of 16 moves a list by 6: 16 becomes 22, and 46 would become 52 but stops at 48. Icons
    // move by the full 16: 80 becomes 64, while 40 would become 24 but stops at 32.
    const struct {
        ViewMode mode;
        double from;
        double step;
        double to;
    } cases[] = {
        {ViewMode::list, 16, 16, 22},   {ViewMode::list, 22, 16, 28},
        {ViewMode::list, 46, 16, 48},   {ViewMode::video, 12, -16, 10},
        {ViewMode::icons, 250, 16, 256}, {ViewMode::icons, 80, -16, 64},
        {ViewMode::icons, 40, -16, 32},
    };
    for (const auto& step : cases) {
        pane.setViewMode(step.mode);
        pane.setIconSize(step.from);
        pane.zoom(step.step);
        EXPECT_EQ(pane.iconSize(), step.to) << step.mode.rawValue().toStdString() << " " << step.from;
    }
    pane.setViewMode(ViewMode::icons);
    pane.setIconSize(100);
    pane.setViewMode(ViewMode::list);
    pane.setIconSize(20);
    EXPECT_EQ(pane.gridIconSize(), 100);
    EXPECT_EQ(pane.rowIconSize(), 20);
}

TEST_F(PaneViewStateTest, IconSizeWritesRoundButDoNotClamp)
{
    const auto rows = counter(pane, &PaneModel::rowIconSizeChanged);
    // Halves round away from zero, so 40.5 gives 41 and -2.5 gives -3. The 500 stays, although
    // zooming a list stops at 48.
    const struct {
        double written;
        double stored;
    } cases[] = {{40.5, 41}, {40.4, 40}, {-2.5, -3}, {500, 500}};
    for (const auto& step : cases) {
        pane.setIconSize(step.written);
        EXPECT_EQ(pane.rowIconSize(), step.stored) << step.written;
    }
    EXPECT_EQ(*rows, 4);
    pane.setRowIconSize(500);
    EXPECT_EQ(*rows, 4);
    pane.setRowIconSize(std::nan(""));
    pane.setRowIconSize(std::nan("")); // NaN never equals what is stored
    EXPECT_EQ(*rows, 6);
}

TEST_F(PaneViewStateTest, ActiveIndexNotifiesOnlyWhenItChanges)
{
    pane.openTab();
    const auto changes = counter(pane, &PaneModel::activeIndexChanged);
    // openTab has already made the new tab active, so this write is silent; the one notice comes
    // from the move to 0.
    pane.setActiveIndex(1);
    pane.setActiveIndex(0);
    pane.setActiveIndex(0);
    EXPECT_EQ(*changes, 1);
}
