/*
 * Checks the main window's size, title, font and column layout. The fixture here is the plain pane
 * fixture under another name, so each test builds its own MainWindow on the stack, shows it and
 * then lists the folders it needs. Positions are measured after settle(), once the layout has
 * caught up with the change.
 */
#include "app/MainWindow.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/Typography.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/PaneFixture.h"
#include "ui/filelist/FileListController.h"
#include "ui/filelist/FileListPages.h"
#include "ui/filelist/FileListView.h"
#include "ui/panes/PaneSplit.h"
#include "ui/panes/PaneView.h"
#include "ui/sidebar/SidebarView.h"
#include "ui/window/ContentView.h"

namespace tarnwick {
namespace {

using MainWindowTest = test::PaneWidgetTest;

TEST_F(MainWindowTest, TheWindowOpensOnTwoPanesAtItsSizeAndNeverShrinksBelowItsMinimum)
{
    temp.file("Left/a.txt", "x");
    temp.file("Right/b.txt", "x");
    MainWindow main(state());
    main.show();
    list(PaneSide::left, "Left");
    list(PaneSide::right, "Right");
    EXPECT_EQ(main.size(), QSize(1280, 780));
    EXPECT_TRUE(main.centralWidget()->isAncestorOf(&main.panes()));
    EXPECT_EQ(main.panes().paneView(PaneSide::left)->fileList().pages().current()->items().size(), 2);
    EXPECT_EQ(main.panes().paneView(PaneSide::right)->fileList().pages().current()->items().size(), 2);

    main.resize(300, 200);
    settle();
    // The window is asked for 300 by 200 and must stop at 900 by 520 or more.
    EXPECT_GE(main.width(), 900);
    EXPECT_GE(main.height(), 520);

    EXPECT_EQ(main.font(), Typography::font(13));
    EXPECT_EQ(main.palette().color(QPalette::Highlight), Theme::accent());
    EXPECT_EQ(main.windowTitle(), "Left") << "the title is the active tab's";
}

TEST_F(MainWindowTest, TheSidebarStandsInTheLeftColumnWhileTheStateShowsIt)
{
    temp.folder("Left");
    MainWindow main(state());
    main.show();
    list(PaneSide::left, "Left");
    // Both the sidebar and the panes are measured in this widget's coordinates, so their positions
    // can be compared.
    const QWidget& content = *main.panes().parentWidget()->parentWidget();
    ASSERT_TRUE(content.isAncestorOf(&main.sidebar()));
    const QRect sidebar(main.sidebar().mapTo(&content, QPoint(0, 0)), main.sidebar().size());
    EXPECT_EQ(sidebar.left(), ContentView::kSidebarInsets.left());
    EXPECT_EQ(sidebar.top(), 0);
    // The panes start at x = 330, and the sidebar takes 322 of those pixels.
    EXPECT_EQ(sidebar.width(), 330 - 8);
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1: with content 700
    // high and an inset of 8 it would be 691.
    EXPECT_EQ(sidebar.bottom(), content.height() - 1 - ContentView::kSidebarInsets.bottom());
    EXPECT_EQ(main.panes().mapTo(&content, QPoint(0, 0)).x(), 330);
    EXPECT_FALSE(main.sidebar().sections(SidebarView::Area::list).isEmpty());

    state().sidebar().setShowSidebar(false);
    settle();
    EXPECT_FALSE(main.sidebar().isVisible());
    // Hiding the sidebar gives its whole column back, so the panes move from x = 330 to 0.
    EXPECT_EQ(main.panes().mapTo(&content, QPoint(0, 0)).x(), 0);
    state().sidebar().setShowSidebar(true);
    settle();
    EXPECT_TRUE(main.sidebar().isVisible());
}

} // namespace
} // namespace tarnwick
