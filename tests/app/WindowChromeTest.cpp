/*
 * Drives the main window's own title row, buttons, rounded corners and resize edges with mouse
 * events sent to the platform window, then reads back geometry, window flags, cursor shapes and
 * pixels. The tests reach the parts through chrome() and call settle() between a change and the
 * checks that depend on it. The pointer helpers take coordinates of the main window, so a point
 * inside a child widget has to be mapped to main first. The selected theme lives in a store shared
 * by the process, so the fixture saves it when it is built and selects it again in TearDown.
 */
#include "MainWindowFixture.h"

#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/chrome/HeaderBar.h"
#include "ui/chrome/TitlebarBackdrop.h"
#include "ui/chrome/WindowChrome.h"
#include "ui/chrome/WindowCorners.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/chrome/WindowEdgeBand.h"
#include "ui/chrome/WindowLights.h"
#include "ui/kit/RoundedWindow.h"

#include <QMenuBar>
#include <QScreen>
#include <QSignalSpy>

#include <algorithm>

namespace tarnwick {
namespace {

// The program's main window with its own title row: the real window on the
// offscreen platform, clicked through its platform window.
class WindowChromeTest : public test::MainWindowTest {
protected:
    // The saved theme goes back before the base class tears down; otherwise a test that called
    // style() would leave its test theme selected for the next test in the process.
    void TearDown() override
    {
        ThemeStore::shared().select(savedTheme_);
        test::MainWindowTest::TearDown();
    }

    WindowChrome& chrome() { return main->chrome(); }

    // A point of the header's free space over the sidebar, which drags, in
    // window coordinates.
    QPoint onHeader(int x = 150) { return chrome().titleRow()->mapTo(main.get(), QPoint(x, 30)); }

    // The event goes to the window handle and not to a widget, so Qt finds the target by position:
    // a widget lying over the intended one would take the click, as it would for a user.
    void click(QPoint at)
    {
        QTest::mouseClick(main->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }

    // mouseDClick sends a plain press and release ahead of the double click, so the row also has
    // to cope with an ordinary press on the way.
    void doubleClick(QPoint at)
    {
        QTest::mouseDClick(main->windowHandle(), Qt::LeftButton, {}, at);
        settle();
    }

    // Presses at `from`, moves the pointer by `by` and lets go; where the
    // window went.
    QPoint drag(QPoint from, QPoint by)
    {
        QTest::mousePress(main->windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(main->windowHandle(), from + by);
        settle();
        // Read before the release. Event positions are relative to the window, which has moved by
        // now, so the release at the same local point lands further along on the screen.
        const QPoint reached = main->pos();
        QTest::mouseRelease(main->windowHandle(), Qt::LeftButton, {}, from + by);
        settle();
        return reached;
    }

    // Selects a copy of the graphite theme with only its id and style replaced, so two calls
    // differ in nothing but the style.
    static void style(ThemeStyle style)
    {
        ThemeSpec theme = ThemeSpec::graphite();
        theme.id = QStringLiteral("test-theme");
        theme.style = style;
        ThemeStore::shared().select(theme);
        settle();
    }

    // Whether the window shows its pixel at `at` (it is not cut away).
    bool shows(QPoint at) const { return main->mask().isEmpty() || main->mask().contains(at); }

private:
    // Initialised while the fixture is constructed, before the test body can call style(), so it
    // holds the selection the test found.
    ThemeSpec savedTheme_ = ThemeStore::shared().current();
};

TEST_F(WindowChromeTest, TheWindowIsFramelessWithItsTitleRowUnderTheMenuBar)
{
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::FramelessWindowHint));
    // An assertion that stops the test, because the numbers below are worked out for this width:
    // the strip for the buttons takes 88, which leaves 1280 - 88 = 1192 for the header.
    ASSERT_EQ(main->width(), 1280);
    const QRect row(chrome().titleRow()->mapTo(main.get(), QPoint(0, 0)), chrome().titleRow()->size());
    EXPECT_EQ(row.top(), main->menuBar()->geometry().bottom() + 1);
    EXPECT_EQ(row.height(), 66);
    EXPECT_EQ(row.width(), 1280);
    // The buttons stand at the right, as the desktop's do by default: the
    // header starts at the left edge.
    EXPECT_EQ(chrome().header()->geometry(), QRect(0, 0, 1192, 66));
    // QRectF keeps the true centre. An integer QRect with top 0 and height 66 would report its
    // centre at 32, not 33.
    const QRectF lights = chrome().lights()->geometry();
    EXPECT_EQ(lights.center().y(), 33);
    EXPECT_EQ(lights.center().x(), 1280 - 44);
    EXPECT_EQ(chrome().lights()->order(),
              (QList<WindowLights::Light>{WindowLights::minimize, WindowLights::zoom, WindowLights::close}));
    // The panes start under the row: the header holds the view modes and
    // the field, so the active pane's bar stays away.
    EXPECT_EQ(main->panes().mapTo(main.get(), QPoint(0, 0)).y(), row.bottom() + 1);

    // Only the header gives up the 88 for the buttons, 1500 - 88 = 1412; the backdrop spans the
    // whole row.
    main->resize(1500, 800);
    settle();
    EXPECT_EQ(chrome().header()->width(), 1412);
    EXPECT_EQ(chrome().titleBackdrop()->geometry(), QRect(0, 0, 1500, 66));
}

TEST_F(WindowChromeTest, TheButtonsFollowTheDesktopsLayoutAndTheHeaderMakesWayForThem)
{
    const struct {
        const char* gnome;
        QList<WindowLights::Light> order;
        bool left;
    } cases[] = {
        {"appmenu:close", {WindowLights::close}, false},
        {"close,minimize,maximize:appmenu", {WindowLights::close, WindowLights::minimize, WindowLights::zoom}, true},
        {"appmenu:minimize,maximize,close", {WindowLights::minimize, WindowLights::zoom, WindowLights::close}, false},
    };
    for (const auto& [gnome, order, left] : cases) {
        SCOPED_TRACE(gnome);
        // The parsed layout is dereferenced at once, so a string added to the table must be one
        // that fromGnome can read.
        chrome().setButtonLayout(*WindowButtonLayout::fromGnome(QString::fromUtf8(gnome)));
        settle();
        EXPECT_EQ(chrome().lights()->order(), order);
        // Each button is 14 wide with gaps of 9 between them: three take 3 * 14 + 2 * 9 = 60, and
        // one alone takes 14.
        EXPECT_EQ(chrome().lights()->width(), int(order.size()) * 14 + (int(order.size()) - 1) * 9);
        const QRectF lights = chrome().lights()->geometry();
        // The strip stays 88 wide however many buttons it holds, so their centre is 44 from the
        // window's edge on either side and the header only changes its left edge, not its width.
        EXPECT_EQ(lights.center().x(), left ? 44 : 1280 - 44);
        EXPECT_EQ(chrome().header()->geometry(), QRect(left ? 88 : 0, 0, 1192, 66));
        EXPECT_EQ(main->header().sidebarRegion().width(),
                  HeaderBar::sidebarSpan(state().sidebar().sidebarWidth(), left ? 88 : 0));
        // Only the buttons of the layout take clicks.
        for (const WindowLights::Light light : {WindowLights::close, WindowLights::minimize, WindowLights::zoom})
            EXPECT_EQ(chrome().lights()->button(light)->isVisible(), order.contains(light)) << light;
    }
}

TEST_F(WindowChromeTest, TheDesktopsFrameChosenInTheSettingsKeepsTheSystemTitleBar)
{
    state().d().set(QString(WindowChrome::kDesktopFrameKey), true);
    settle();
    EXPECT_TRUE(chrome().usesDesktopFrame());
    EXPECT_FALSE(main->windowFlags().testFlag(Qt::FramelessWindowHint));
    // Qt hides a visible widget when its window flags are changed through setWindowFlags, so a
    // switch of frame has to end with the window shown again.
    EXPECT_TRUE(main->isVisible()) << "the new flags did not hide the window";
    EXPECT_FALSE(chrome().lights()->isVisible()) << "the desktop draws the buttons";
    EXPECT_EQ(chrome().header()->geometry(), QRect(0, 0, main->width(), 66));
    EXPECT_EQ(chrome().corners()->radius(), 0) << "the frame's outline, not ours";

    state().d().set(QString(WindowChrome::kDesktopFrameKey), false);
    settle();
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(chrome().lights()->isVisible());
    EXPECT_GT(chrome().corners()->radius(), 0);
}

TEST_F(WindowChromeTest, ConfiguringAgainAddsNoSecondRowPlaceCornersOrWatcher)
{
    QSignalSpy relaidOut(&chrome(), &WindowChrome::relaidOut);
    main->resize(1400, 800);
    settle();
    // The count for one resize is measured, not assumed, and serves as the yardstick for the same
    // kind of resize after the extra configure() calls.
    const qsizetype perResize = relaidOut.size();
    ASSERT_GT(perResize, 0);

    chrome().configure();
    chrome().configure();
    settle();
    const QList<WindowDragArea*> areas = main->findChildren<WindowDragArea*>();
    // findChildren searches the whole tree and so also finds drag areas inside the header; those
    // are left out of the count.
    EXPECT_EQ(std::ranges::count_if(areas, [&](WindowDragArea* area) { return !chrome().header()->isAncestorOf(area); }),
              1) << "one title row besides the header's own drag space";
    EXPECT_EQ(main->findChildren<WindowLights*>().size(), 1);
    EXPECT_EQ(main->findChildren<WindowCorners*>().size(), 1);
    EXPECT_EQ(main->findChildren<RoundedWindow*>().size(), 1);
    EXPECT_EQ(main->findChildren<WindowEdgeBand*>().size(), 1);
    EXPECT_EQ(chrome().titleRow()->children().size(), 3) << "backdrop, lights and header, once each";

    // Drops what the configure() calls may have emitted, so that only the next resize is counted.
    relaidOut.clear();
    main->resize(1300, 800);
    settle();
    EXPECT_EQ(relaidOut.size(), perResize) << "a second set of watchers would lay out twice";
}

TEST_F(WindowChromeTest, ADoubleClickOnTheRowZoomsAndRestoresAndOtherClicksDrag)
{
    const QRect normal = main->geometry();
    doubleClick(onHeader());
    EXPECT_TRUE(main->isMaximized());
    doubleClick(onHeader());
    EXPECT_FALSE(main->isMaximized());
    EXPECT_EQ(main->geometry(), normal);

    // No window manager moves it here: the window follows the pointer.
    const QPoint before = main->pos();
    EXPECT_EQ(drag(onHeader(), QPoint(37, 21)), before + QPoint(37, 21));
    EXPECT_FALSE(main->isMaximized());

    // The lights' strip drags as well; a click that does not move stays.
    const QPoint moved = main->pos();
    click(chrome().titleRow()->mapTo(main.get(), QPoint(80, 60)));
    EXPECT_EQ(main->pos(), moved);

    // The third click of a triple click drags again.
    doubleClick(onHeader());
    ASSERT_TRUE(main->isMaximized());
    doubleClick(onHeader());
    ASSERT_FALSE(main->isMaximized());
    const QPoint third = main->pos();
    EXPECT_EQ(drag(onHeader(), QPoint(-15, 9)), third + QPoint(-15, 9));
    EXPECT_FALSE(main->isMaximized());
}

TEST_F(WindowChromeTest, WithoutAWindowManagerTheWindowZoomsByItself)
{
    // Moves the window off its initial place, so that the second zoom has to bring back a position
    // as well as a size.
    main->move(120, 90);
    settle();
    const QRect normal = main->geometry();
    WindowDragArea::zoomByItself(*main);
    settle();
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->geometry(), main->screen()->availableGeometry());
    EXPECT_EQ(chrome().corners()->radius(), 0);
    WindowDragArea::zoomByItself(*main);
    settle();
    EXPECT_FALSE(main->isMaximized());
    EXPECT_EQ(main->geometry(), normal);
    EXPECT_GT(chrome().corners()->radius(), 0);
}

TEST_F(WindowChromeTest, TheLightsZoomMinimiseAndClose)
{
    // Worked out anew for each click, since the buttons stand at the right edge and move when the
    // window is zoomed.
    const auto centreOf = [&](WindowLights::Light light) {
        QAbstractButton* button = chrome().lights()->button(light);
        return button->mapTo(main.get(), button->rect().center());
    };
    click(centreOf(WindowLights::zoom));
    EXPECT_TRUE(main->isMaximized());
    click(centreOf(WindowLights::zoom));
    EXPECT_FALSE(main->isMaximized());

    click(centreOf(WindowLights::close));
    EXPECT_EQ(ends, 1) << "closing the main window is a request to quit";

    // Minimising comes last because it leaves the window minimised; the click also shows that the
    // close request before it left the window in place.
    click(centreOf(WindowLights::minimize));
    EXPECT_TRUE(main->windowState() & Qt::WindowMinimized);
}

TEST_F(WindowChromeTest, TheCornersFollowTheThemeStyleAndAreSquareWhenMaximised)
{
    style(ThemeStyle::classic);
    EXPECT_EQ(chrome().corners()->radius(), 16);
    // With radius 16 the corner's circle is centred on (16, 16). The point (1, 1) is about 21 away
    // and is cut off, while (16, 1) is 15 away and stays.
    EXPECT_FALSE(shows(QPoint(1, 1)));
    EXPECT_TRUE(shows(QPoint(16, 1)));
    style(ThemeStyle::instrument);
    EXPECT_EQ(chrome().corners()->radius(), 20);
    style(ThemeStyle::teenage);
    EXPECT_EQ(chrome().corners()->radius(), 14);
    EXPECT_FALSE(shows(QPoint(main->width() - 2, main->height() - 2)));

    main->showMaximized();
    settle();
    EXPECT_EQ(chrome().corners()->radius(), 0);
    EXPECT_TRUE(shows(QPoint(0, 0)));
    EXPECT_TRUE(shows(QPoint(main->width() - 1, main->height() - 1)));
    main->showNormal();
    settle();
    EXPECT_EQ(chrome().corners()->radius(), 14);
    EXPECT_FALSE(shows(QPoint(1, 1)));
}

TEST_F(WindowChromeTest, TheEdgeBandShowsTheResizeShapesExceptWhenMaximised)
{
    // The points lie within a few pixels of the window's edges at its initial size, so a change of
    // that size or of the band's width means new points here.
    const struct {
        QPoint at;
        Qt::CursorShape shape;
    } cases[] = {
        {{2, 400}, Qt::SizeHorCursor},
        {{1277, 400}, Qt::SizeHorCursor},
        {{600, 777}, Qt::SizeVerCursor},
        {{1278, 778}, Qt::SizeFDiagCursor},
        {{2, 778}, Qt::SizeBDiagCursor},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.shape);
        QTest::mouseMove(main->windowHandle(), each.at);
        settle();
        EXPECT_EQ(main->cursor().shape(), each.shape);
        // Going back to the middle shows that the shape is given up again, and lets each case
        // start from the arrow.
        QTest::mouseMove(main->windowHandle(), QPoint(640, 400));
        settle();
        EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
    }
    main->showMaximized();
    settle();
    QTest::mouseMove(main->windowHandle(), QPoint(2, 400));
    settle();
    EXPECT_EQ(main->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(WindowChromeTest, ADarkToLightSwitchRepaintsTheFramelessWindow)
{
    appear(AppearanceMode::dark);
    const QPoint row = onHeader();
    // grab() paints the widget into a picture, so the check reads what the window draws in this
    // appearance. The point is free header space, where the theme's base colour must show
    // unchanged.
    const QColor dark = main->grab().toImage().pixelColor(row);
    EXPECT_EQ(dark.rgb(), Theme::base().resolve(true).rgb());
    appear(AppearanceMode::light);
    const QColor light = main->grab().toImage().pixelColor(row);
    EXPECT_EQ(light.rgb(), Theme::base().resolve(false).rgb());
    EXPECT_NE(light.rgb(), dark.rgb());
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::FramelessWindowHint));
}

} // namespace
} // namespace tarnwick
