#include "core/fileops/FileCopierFixture.h"
#include "core/panes/ToolTab.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/panes/PaneView.h"

#include <QTest>

#include <cerrno>

namespace tarnwick {
namespace {

using Content = PaneEmptyState::Content;

class PaneViewTest : public test::PaneWidgetTest {
protected:
    PaneView& makeView(PaneSide side)
    {
        auto* view = new PaneView(state(), side, &window);
        view->setGeometry(side == PaneSide::left ? 0 : 500, 0, 500, 400);
        showWindow(1000, 400);
        return *view;
    }

    // An empty folder listed without its parent row, so nothing is shown.
    TabModel& listEmpty(PaneSide side)
    {
        TabModel& tab = list(side, "Empty");
        tab.setShowParentLink(false);
        settle();
        return tab;
    }
};

TEST_F(PaneViewTest, EmptyStatesNameWhatIsMissing)
{
    PaneView& view = makeView(PaneSide::left);
    TabModel& tab = listEmpty(PaneSide::left);
    PaneModel& pane = state().left();
    EXPECT_EQ(view.emptyState().content(), (Content{"list.bullet", "Nothing here", ""}));
    EXPECT_TRUE(view.emptyState().isVisible());

    pane.setViewMode(ViewMode::icons);
    settle();
    EXPECT_EQ(view.emptyState().content(), (Content{"square.grid.2x2", "Nothing here", ""}));

    pane.setViewMode(ViewMode::list);
    tab.setMediaFilter(MediaFilter::video);
    settle();
    EXPECT_EQ(view.emptyState().content(), (Content{"list.bullet", "No video here", ""}));

    // A filter decides both, whatever the media filter and the view mode.
    pane.setViewMode(ViewMode::slides);
    tab.setFilter("zzz");
    settle();
    EXPECT_EQ(view.emptyState().content(), (Content{"magnifyingglass", "No matches", ""}));

    // A folder with rows, or one still loading, shows no empty state.
    tab.setFilter("");
    pane.setViewMode(ViewMode::list);
    temp.file("Empty/a.txt", "x");
    tab.reload();
    EXPECT_TRUE(tab.isLoading());
    EXPECT_EQ(view.emptyState().content(), std::nullopt);
    settle();
    EXPECT_EQ(view.emptyState().content(), std::nullopt);
    EXPECT_FALSE(view.emptyState().isVisible());
}

TEST_F(PaneViewTest, AFolderTheSystemRefusesShowsNoAccessWithTheReason)
{
    PaneView& view = makeView(PaneSide::right);
    temp.file("Locked/secret.txt", "x");
    test::FaultHook faults(test::FaultHook::failing(FileSystemFaults::Call::list, temp / "Locked", EACCES));
    TabModel& tab = list(PaneSide::right, "Locked");
    ASSERT_TRUE(tab.errorText());
    EXPECT_EQ(view.emptyState().content(),
              (Content{"lock.fill", "No access",
                       "The folder “Locked” couldn't be opened because you don't have permission to see its "
                       "contents."}));
    EXPECT_TRUE(view.emptyState().isVisible());
}

TEST_F(PaneViewTest, ThePaneInFrontDecidesWhatTheEmptyStateShows)
{
    listEmpty(PaneSide::left);
    PaneModel& pane = state().left();
    TabModel& tab = *pane.activeTab();
    EXPECT_TRUE(PaneEmptyState::contentFor(pane, tab));
    pane.setTool(PaneTool::journal());
    EXPECT_EQ(PaneEmptyState::contentFor(pane, tab), std::nullopt) << "a pane tool in front";
    pane.setTool(std::nullopt);
    tab.setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::compress));
    EXPECT_EQ(PaneEmptyState::contentFor(pane, tab), std::nullopt) << "a tool tab in front";
}

TEST_F(PaneViewTest, TheListKeepsItsLayoutAcrossTheModesThatShowNone)
{
    PaneView& view = makeView(PaneSide::left);
    temp.file("Mixed/a.jpg", "x");
    list(PaneSide::left, "Mixed");
    PaneModel& pane = state().left();
    const struct {
        ViewMode::Value mode;
        FileListLayout::Value layout;
        bool visible;
    } steps[] = {
        {ViewMode::list, FileListLayout::files, true},    {ViewMode::icons, FileListLayout::files, false},
        {ViewMode::list, FileListLayout::files, true},    {ViewMode::images, FileListLayout::images, true},
        {ViewMode::preview, FileListLayout::images, false}, {ViewMode::video, FileListLayout::video, true},
    };
    for (const auto& step : steps) {
        pane.setViewMode(step.mode);
        settle();
        EXPECT_EQ(view.fileList().layout(), step.layout) << ViewMode(step.mode).rawValue().toStdString();
        EXPECT_EQ(view.fileList().listVisible(), step.visible) << ViewMode(step.mode).rawValue().toStdString();
        EXPECT_EQ(view.fileList().pages().isHidden(), !step.visible);
    }
}

TEST_F(PaneViewTest, AToolTabListsItsHostTabOutOfSight)
{
    PaneView& view = makeView(PaneSide::left);
    TabModel& host = list(PaneSide::left, "Host");
    auto tool = std::make_shared<ToolTab>(ToolTab::Kind::compress);
    tool->setHostTab(&host);
    auto* toolTab = new TabModel(url("Host"));
    toolTab->setToolTab(tool);
    state().left().insertAfterActive(toolTab);
    settle();
    EXPECT_EQ(view.fileList().tab(), &host);
    EXPECT_FALSE(view.fileList().listVisible());
    EXPECT_EQ(view.emptyState().content(), std::nullopt);
}

TEST_F(PaneViewTest, AnotherFolderOrTabClosesThePageAndTheTool)
{
    makeView(PaneSide::left);
    TabModel& tab = list(PaneSide::left, "One");
    PaneModel& pane = state().left();
    pane.setPage(PanePage{url("One/page.html"), "Page"});
    list(PaneSide::left, "Two");
    EXPECT_EQ(pane.page(), std::nullopt);

    pane.setTool(PaneTool::journal());
    temp.folder("Three");
    pane.openTab(url("Three"));
    settle();
    EXPECT_EQ(pane.tool(), std::nullopt);
    EXPECT_NE(pane.activeTab(), &tab);
}

} // namespace
} // namespace tarnwick
