/*
 * Checks what a pane puts on screen for a given model state: the file list, a table, the empty
 * state, a page or a tool, and how the header above them is laid out. Most tests build a view,
 * change the shared PaneModel or its TabModel, call settle() so that the widgets catch up, and
 * then read the widgets back. A check made before settle() would see the state from before the
 * change. Two tests use that on purpose, to look at a folder that is still loading and at a
 * setting that is not applied yet.
 */
#include "core/fileops/FileCopierFixture.h"
#include "core/panes/ToolTab.h"
#include "core/theme/ThemeRoles.h"
#include "support/EventLoop.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListTableView.h"
#include "ui/filelist/FileListView.h"
#include "ui/panes/PaneEmptyState.h"
#include "ui/panes/PaneHeader.h"
#include "ui/journal/JournalView.h"
#include "ui/panes/PaneToolView.h"
#include "ui/fileviews/FileTableView.h"
#include "ui/panes/PanePageView.h"
#include "ui/panes/PaneView.h"
#include "ui/pathbar/PaneFilterField.h"
#include "ui/pathbar/PathBarView.h"
#include "ui/strips/StripButton.h"
#include "ui/tabstrip/TabStrip.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include <cerrno>

namespace tarnwick {
namespace {

using Content = PaneEmptyState::Content;

// The view and the models hang on the fixture's one window and one state, so a test reaches the
// same pane through the view and through state().
class PaneViewTest : public test::PaneWidgetTest {
protected:
    PaneView& makeView(PaneSide side)
    {
        auto* view = new PaneView(state(), side, &window);
        // Each side takes one half of the 1000 by 400 window: left covers x 0 to 499, right starts
        // at 500.
        view->setGeometry(side == PaneSide::left ? 0 : 500, 0, 500, 400);
        showWindow(1000, 400);
        return *view;
    }

    // An empty folder listed without its parent row, so nothing is shown.
    TabModel& listEmpty(PaneSide side)
    {
        TabModel& tab = list(side, "Empty");
        // Without this the row that leads to the parent would count as content and no empty state
        // would come up.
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
    // The three parts are the symbol, the title and the detail line. The detail is empty here
    // because nothing went wrong.
    EXPECT_EQ(view.emptyState().content(), (Content{"list.bullet", "Nothing here", ""}));
    EXPECT_TRUE(view.emptyState().isVisible());

    pane.setViewMode(ViewMode::icons);
    settle();
    // Only the symbol follows the view mode; the title stays as it was.
    EXPECT_EQ(view.emptyState().content(), (Content{"square.grid.2x2", "Nothing here", ""}));

    pane.setViewMode(ViewMode::list);
    // Back in list mode the symbol returns to the list's, so the new title can come only from the
    // media filter.
    tab.setMediaFilter(MediaFilter::video);
    settle();
    EXPECT_EQ(view.emptyState().content(), (Content{"list.bullet", "No video here", ""}));

    // A filter decides both, whatever the media filter and the view mode.
    pane.setViewMode(ViewMode::slides);
    // The video filter is still set and the mode is slides, yet the text filter wins over both.
    tab.setFilter("zzz");
    settle();
    EXPECT_EQ(view.emptyState().content(), (Content{"magnifyingglass", "No matches", ""}));

    // A folder with rows, or one still loading, shows no empty state.
    tab.setFilter("");
    pane.setViewMode(ViewMode::list);
    temp.file("Empty/a.txt", "x");
    tab.reload();
    // There must be no settle() between reload() and these two checks: it would let the listing
    // finish, and the loading case would go untested.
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
    // The listing is made to fail with EACCES through a hook instead of by file permissions, which
    // would not stop a test run as root. The hook has to stand before list(), since that is the
    // call it makes fail.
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
    // The content is asked of the models directly, with no view built, so the later changes need
    // no settle() before they are checked.
    EXPECT_TRUE(PaneEmptyState::contentFor(pane, tab));
    pane.setTool(PaneTool::journal());
    EXPECT_EQ(PaneEmptyState::contentFor(pane, tab), std::nullopt) << "a pane tool in front";
    // The pane tool is taken away first, so that the second empty answer can come only from the
    // tool tab.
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
    // Each step gives the mode to set, the layout the list must then have, and whether the list
    // shows. The order matters: a mode without a list must keep the layout of the step before it.
    // So icons keeps files from list, and preview keeps images from the images mode.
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
        // isHidden() reads the widget's own flag, so this holds whatever the state of its parents.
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
    // Host and tool tab have the same folder, so comparing URLs could not tell them apart. The
    // pointers can.
    EXPECT_EQ(view.fileList().tab(), &host);
    EXPECT_FALSE(view.fileList().listVisible());
    EXPECT_EQ(view.emptyState().content(), std::nullopt);
}

// Whether Qt WebEngine's library is in this process.
bool engineMapped()
{
    // On Linux this file names each library mapped into the process by its path. If it can't be
    // opened the answer is false.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

TEST_F(PaneViewTest, ADocumentOpenedLongAfterStartShowsInTheEnginesView)
{
    // The tests of this program link no web engine: a page brings it in.
    PaneView& view = makeView(PaneSide::left);
    // The title tells when the document has loaded, and the magenta body without margins tells
    // when it has been painted.
    temp.file("Docs/page.html",
              "<html><head><title>Loaded</title></head><body style='margin:0;background:#ff00ff'></body></html>");
    list(PaneSide::left, "Docs");
    state().left().setPage(PanePage{url("Docs/page.html"), "Page"});
    settle();
    ASSERT_NE(view.pageView(), nullptr);
    QWidget& web = view.pageView()->webView();
    // The class is checked by name and the title and URL are read as Qt properties, because the
    // test has no engine types to use.
    ASSERT_TRUE(web.inherits("QWebEngineView")) << web.metaObject()->className();
    EXPECT_TRUE(engineMapped());
    ASSERT_TRUE(test::spinUntil([&] { return web.property("title").toString() == u"Loaded"; }));
    EXPECT_EQ(web.property("url").toUrl(), url("Docs/page.html"));
    // Painting can come later than the title, so the window is grabbed again on each try until the
    // middle of the web view has the page's colour.
    EXPECT_TRUE(test::spinUntil([&] {
        const QImage shown = window.grab().toImage();
        return shown.pixelColor(web.mapTo(&window, web.rect().center())) == QColor(0xff, 0x00, 0xff);
    })) << "the document's own colour fills its view";
}

TEST_F(PaneViewTest, AnotherFolderOrTabClosesThePageAndTheTool)
{
    makeView(PaneSide::left);
    TabModel& tab = list(PaneSide::left, "One");
    PaneModel& pane = state().left();
    pane.setPage(PanePage{url("One/page.html"), "Page"});
    // The same tab moves to another folder, which closes the page.
    list(PaneSide::left, "Two");
    EXPECT_EQ(pane.page(), std::nullopt);

    pane.setTool(PaneTool::journal());
    temp.folder("Three");
    // This time the tab in front changes, and that closes the pane's tool.
    pane.openTab(url("Three"));
    settle();
    EXPECT_EQ(pane.tool(), std::nullopt);
    EXPECT_NE(pane.activeTab(), &tab);
}

TEST_F(PaneViewTest, TheHeaderShowsTheTabsAndWhereTheActiveTabIsAboveTheList)
{
    PaneView& view = makeView(PaneSide::left);
    TabModel& tab = list(PaneSide::left, "Here");
    PaneHeader& header = view.header();
    EXPECT_EQ(header.tabStrip().side(), PaneSide::left);
    // The strip keeps 10 pixels free on each side, hence the card's width less 20.
    EXPECT_EQ(header.tabStrip().geometry(), QRect(10, 10, view.card().width() - 20, 30));
    ASSERT_TRUE(header.showsPathBar());
    EXPECT_EQ(header.pathBar().tab(), &tab);
    // The bar keeps 12 pixels on each side. It begins 13 below the strip, which ends at 40, and
    // ends at 81, so 8 pixels are left in the header's 89.
    EXPECT_EQ(header.pathBar().geometry(), QRect(12, 53, view.card().width() - 24, 28));
    EXPECT_EQ(header.height(), 89);
    EXPECT_EQ(view.fileList().geometry().top(), 89);
    // QRect::bottom() is the last row inside the rectangle, on both sides of the comparison, so
    // the list reaches the card's lower edge exactly.
    EXPECT_EQ(view.fileList().geometry().bottom(), view.card().rect().bottom());

    // A window taking the focus gives none to the filter field.
    window.activateWindow();
    // Activation comes from the window system some time later. Without the wait the focus check
    // could pass just because nothing had happened yet.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, int(test::kEventWait.count())));
    settle();
    EXPECT_NE(QApplication::focusWidget(), &header.pathBar().filterField().editor());

    // Another tab in front: the bar follows it.
    temp.folder("There");
    state().left().openTab(url("There"));
    settle();
    EXPECT_EQ(header.pathBar().tab(), state().left().activeTab());
}

TEST_F(PaneViewTest, TheHeaderIsFrostedExceptOverAListOfFiles)
{
    PaneView& view = makeView(PaneSide::left);
    temp.file("Host/a.txt", "x");
    TabModel& tab = list(PaneSide::left, "Host");
    PaneModel& pane = state().left();
    FrostedGlass& surface = view.header().surface();
    EXPECT_TRUE(surface.isHidden()) << "a list has no backdrop";

    pane.setViewMode(ViewMode::icons);
    settle();
    ASSERT_FALSE(surface.isHidden());
    EXPECT_TRUE(surface.look().solid);
    // The tint is the pane colour with its own alpha scaled by 0.45: an alpha of 0.8 would give
    // 0.36. The tolerance takes up rounding.
    EXPECT_NEAR(surface.look().tint.alphaF(), 0.45 * Theme::pane().resolve().alphaF(), 0.01);

    // List mode comes back first, so the surface can be showing only because of the page.
    pane.setViewMode(ViewMode::list);
    pane.setPage(PanePage{url("Host/a.txt"), "a"});
    settle();
    ASSERT_FALSE(surface.isHidden());
    EXPECT_FALSE(surface.look().solid);
    pane.setPage(std::nullopt);
    settle();
    EXPECT_TRUE(surface.isHidden());

    // A tool tab in front: no path bar, a solid surface, the list right below the strip.
    tab.setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::compress));
    settle();
    EXPECT_FALSE(view.header().showsPathBar());
    // Without the path bar the header ends 5 pixels below the strip, which ends at 40.
    EXPECT_EQ(view.header().height(), 45);
    EXPECT_EQ(view.fileList().geometry().top(), 45);
    ASSERT_FALSE(surface.isHidden());
    EXPECT_TRUE(surface.look().solid);
    tab.setToolTab(nullptr);
    settle();
    EXPECT_TRUE(view.header().showsPathBar());
    EXPECT_EQ(view.fileList().geometry().top(), 89);
}

TEST_F(PaneViewTest, TheJournalStandsInPlaceOfTheListUntilItsCloseBringsTheListBack)
{
    PaneView& view = makeView(PaneSide::left);
    list(PaneSide::left, "Start", {});
    PaneModel& pane = state().left();
    pane.setTool(PaneTool::journal());
    settle();
    ASSERT_NE(view.toolView().journal(), nullptr);
    EXPECT_TRUE(view.toolView().journal()->isVisible());
    EXPECT_FALSE(view.fileList().pages().isVisible());

    // The click goes to the journal's own button, and the checks show that it clears the tool in
    // the model and not just the widget.
    QTest::mouseClick(&view.toolView().journal()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(pane.tool());
    EXPECT_FALSE(view.toolView().isVisible());
    EXPECT_TRUE(view.fileList().pages().isVisible());
}

} // namespace
} // namespace tarnwick

namespace tarnwick {
namespace {

TEST_F(PaneViewTest, TheListModeShowsTheDeclarativeTableFromTheRebuildAfterClassicFileListIsOn)
{
    temp.file("Work/a.txt", "a");
    PaneView& view = makeView(PaneSide::left);
    TabModel& tab = list(PaneSide::left, "Work");
    PaneModel& pane = state().left();
    pane.setViewMode(ViewMode::list);
    settle();
    EXPECT_TRUE(view.fileList().listVisible());
    EXPECT_EQ(view.fileList().layout(), FileListLayout::files);
    EXPECT_FALSE(view.table().isVisible());

    // Writing the setting does not rebuild the view. The check after settle() proves that the old
    // list is still up.
    defaults.set("classicFileList", true);
    settle();
    EXPECT_TRUE(view.fileList().listVisible()) << "read at the next rebuild";
    // Changing the active side alters neither folder nor mode, but it makes the pane rebuild, and
    // only then is the setting read.
    state().setActiveSide(PaneSide::right);
    settle();
    EXPECT_TRUE(view.table().isVisible());
    EXPECT_EQ(view.table().tab(), &tab);
    EXPECT_FALSE(view.fileList().listVisible());

    // The media modes show their media tables.
    for (const auto& [mode, kind, name] :
         {std::tuple{ViewMode::images, FileTableKind::images, "images"},
          std::tuple{ViewMode::video, FileTableKind::video, "video"},
          std::tuple{ViewMode::slides, FileTableKind::slides, "slides"}}) {
        pane.setViewMode(mode);
        settle();
        EXPECT_FALSE(view.table().isVisible()) << name;
        // The hidden table also lets go of its tab, where the hidden list above is only checked
        // for being out of sight.
        EXPECT_EQ(view.table().tab(), nullptr) << name;
        EXPECT_FALSE(view.fileList().listVisible()) << name;
        // An assertion, because the next lines dereference the pointer.
        ASSERT_NE(view.mediaTable(), nullptr) << name;
        EXPECT_TRUE(view.mediaTable()->isVisible()) << name;
        EXPECT_EQ(view.mediaTable()->model().kind(), kind) << name;
        EXPECT_EQ(view.mediaTable()->tab(), &tab) << name;
        EXPECT_EQ(FileTableView::tableName(kind), name);
    }

    // The setting is written before the mode changes, so the rebuild that the mode causes already
    // reads the new value.
    defaults.set("classicFileList", false);
    pane.setViewMode(ViewMode::list);
    settle();
    EXPECT_FALSE(view.table().isVisible());
    // The media table is gone here, not merely hidden.
    EXPECT_EQ(view.mediaTable(), nullptr);
    EXPECT_TRUE(view.fileList().listVisible());
}

TEST_F(PaneViewTest, WithClassicFileListOffTheMediaModesShowTheTableFileListInTheirLayouts)
{
    temp.file("Work/a.png", "a");
    PaneView& view = makeView(PaneSide::left);
    list(PaneSide::left, "Work");
    PaneModel& pane = state().left();
    // The test writes no classicFileList value, and each media mode then reuses the one file list
    // with another layout.
    for (const auto& [mode, layout] : {std::pair{ViewMode::images, FileListLayout::images},
                                       std::pair{ViewMode::video, FileListLayout::video},
                                       std::pair{ViewMode::slides, FileListLayout::slides}}) {
        pane.setViewMode(mode);
        settle();
        EXPECT_TRUE(view.fileList().listVisible());
        EXPECT_EQ(view.fileList().layout(), layout);
        EXPECT_EQ(view.mediaTable(), nullptr);
        EXPECT_FALSE(view.table().isVisible());
    }
}

} // namespace
} // namespace tarnwick
