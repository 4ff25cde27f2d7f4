/*
 * Checks against a running X display that the outline round a chosen region is made of two-pixel
 * bands just outside it, lets clicks through, takes no focus and stays above windows raised later.
 * The tests share one dimmer: they call show with a rectangle, then read back its windows, and
 * several compare the joined geometry with the expected ring. Teardown hides the dimmer and
 * flushes deferred deletions, so one test's bands don't live on into the next. The stacking test
 * asks the X server for the window order.
 */
#include "ui/recorder/RegionDimmer.h"

#include "ui/recorder/DimGeometry.h"

#include "support/DesktopWindows.h"
#include "support/TwoScreens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProcess>
#include <QRegion>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class RegionDimmerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        RegionDimmer::shared().hide();
        // A deferred deletion waits for an event loop, and none runs between tests, so it is
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static RegionDimmer& dimmer() { return RegionDimmer::shared(); }
    static std::vector<QRect> shownGeometries()
    {
        std::vector<QRect> shown;
        for (const QPointer<QWidget>& window : dimmer().windows()) {
            EXPECT_TRUE(window && window->isVisible());
            // The expectation above records a failure but does not stop, so a null window must
            // still be kept from being dereferenced.
            if (window)
                shown.push_back(window->geometry());
        }
        return shown;
    }
    // Two pixels wide on each side: for (100, 100) sized 400 by 300, the outer rectangle is (98,
    // 98) sized 404 by 304, with the region itself cut out.
    static QRegion ring(const QRect& region) { return QRegion(region.adjusted(-2, -2, 2, 2)) - QRegion(region); }
};

TEST_F(RegionDimmerTest, WithoutACompositorOnlyTheRegionsOutlineIsDrawnAndHideRemovesIt)
{
    // A bare X server, where translucent windows would paint black. Its two
    // screens each start at (0, 0), so the region lies on both.
    const QRect region(100, 100, 400, 300);
    dimmer().show(region);
    const std::vector<QRect> shown = shownGeometries();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(shown.size(), 4u * std::size_t(screens.size()));
    for (QScreen* screen : screens) {
        QRegion covered;
        // Both screens cover the same coordinates here, so only the window's own screen tells
        // which set a band belongs to.
        for (const QPointer<QWidget>& window : dimmer().windows())
            if (window->screen() == screen) {
                EXPECT_FALSE(window->geometry().intersects(region));
                covered += window->geometry();
            }
        // Regions compare by the pixels they cover, so this catches gaps and excess however the
        // bands share the corners.
        EXPECT_EQ(covered, ring(region)) << screen->name().toStdString();
    }
    QSet<WId> ids;
    for (const QPointer<QWidget>& window : dimmer().windows())
        ids.insert(window->winId());
    EXPECT_EQ(dimmer().windowNumbers(), ids);
    // A set drops duplicates, so equal sizes mean that every band has its own native window.
    EXPECT_EQ(ids.size(), qsizetype(shown.size()));

    // Copied before hiding, because the dimmer's own list is empty afterwards. The guarded
    // pointers turn null if the widgets are deleted.
    const std::vector<QPointer<QWidget>> shownWindows = dimmer().windows();
    dimmer().hide();
    EXPECT_TRUE(dimmer().windowNumbers().empty());
    EXPECT_TRUE(dimmer().windows().empty());
    for (const QPointer<QWidget>& window : shownWindows)
        EXPECT_TRUE(!window || !window->isVisible());
}

TEST_F(RegionDimmerTest, ARegionOnNoScreenOrOnlyTouchingOneDrawsNothing)
{
    // QRect covers x up to left + width - 1, so on a screen 1440 by 900 at the origin the last
    // column is 1439 and the last row 899. The second and third regions start just past those and
    // share no pixel with it.
    for (const QRect& region : {QRect(3000, 2000, 100, 100), QRect(1440, 200, 100, 100), QRect(200, 900, 100, 50)}) {
        dimmer().show(region);
        EXPECT_TRUE(dimmer().windows().empty()) << region.x() << "," << region.y();
        EXPECT_TRUE(dimmer().windowNumbers().empty());
    }
}

TEST_F(RegionDimmerTest, ASecondShowReplacesTheFirst)
{
    dimmer().show(QRect(100, 100, 400, 300));
    const std::vector<QPointer<QWidget>> first = dimmer().windows();
    dimmer().show(QRect(600, 400, 200, 100));
    // Without this flush, replaced windows that are only marked for later deletion would still be
    // reachable through the pointers.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget>& window : first)
        EXPECT_FALSE(window) << "the first set is gone";
    QRegion covered;
    for (const QPointer<QWidget>& window : dimmer().windows())
        if (window->screen() == QGuiApplication::primaryScreen())
            covered += window->geometry();
    EXPECT_EQ(covered, ring(QRect(600, 400, 200, 100)));
}

TEST_F(RegionDimmerTest, EachScreenOutlinesItsOwnPartOfARegionAcrossBoth)
{
    if (test::ranOnTwoScreens())
        return;
    const QRect region(1240, 300, 400, 300);
    dimmer().show(region);
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    QRegion covered;
    int onSecond = 0;
    for (const QPointer<QWidget>& window : dimmer().windows()) {
        const QRect band = window->geometry();
        const bool whollyOnOne = screens[0]->geometry().contains(band) || screens[1]->geometry().contains(band);
        EXPECT_TRUE(whollyOnOne) << "no band reaches over the screens' seam: " << band.x() << "," << band.y();
        onSecond += screens[1]->geometry().contains(band);
        covered += band;
    }
    EXPECT_EQ(covered, ring(region));
    // The region covers x from 1240 to 1639, and a seam inside it splits the top and bottom into
    // two bands each. With one left and one right band that makes six, three to a screen.
    EXPECT_EQ(onSecond, 3) << "top, bottom and right on the second screen";
    EXPECT_EQ(dimmer().windows().size(), 6u) << "no band along the seam inside the region";
}

// A window of another kind of test: it counts the presses that reach it.
class Pressed : public QWidget {
public:
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

TEST_F(RegionDimmerTest, ClicksReachTheWindowBelowAndNothingTakesFocus)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    Pressed below;
    below.setGeometry(50, 50, 700, 500);
    below.show();
    below.activateWindow();
    // The final check compares the active window with this one, so it must be active before the
    // dimmer appears.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&below));

    dimmer().show(QRect(100, 100, 400, 300));
    for (const QPointer<QWidget>& window : dimmer().windows())
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    QTest::qWait(200);
    // On a band of the outline, inside the region and outside it.
    const QPoint clicks[] = {{99, 200}, {98, 99}, {300, 250}, {600, 450}};
    for (const QPoint at : clicks) {
        QProcess tool;
        tool.start(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
        ASSERT_TRUE(tool.waitForFinished(10000));
        ASSERT_EQ(tool.exitCode(), 0);
    }
    // Waiting for the tool ran no event loop, so the presses are handled only while this wait
    // processes events.
    EXPECT_TRUE(QTest::qWaitFor([&] { return below.presses == 4; }, 10000)) << below.presses << " presses";
    EXPECT_EQ(QApplication::activeWindow(), &below);
    for (const QPointer<QWidget>& window : dimmer().windows())
        EXPECT_FALSE(window->isActiveWindow());
}

// The windows straight under the root, bottom first.
std::vector<xcb_window_t> stackOf(xcb_connection_t* connection)
{
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // xcb hands over replies allocated with malloc, hence free as the deleter.
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr), &std::free);
    if (!tree)
        return {};
    // The children lie inside the reply's memory, so they are copied out before it is freed.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// The child of the root that holds a window (the manager's frame round it).
xcb_window_t topLevelOf(xcb_connection_t* connection, xcb_window_t window)
{
    for (;;) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr), &std::free);
        // A failed query ends the climb with the last window reached.
        if (!tree || tree->parent == tree->root)
            return window;
        window = tree->parent;
    }
}

TEST_F(RegionDimmerTest, TheOutlineStaysOverAWindowBroughtToTheFrontLater)
{
    test::DesktopWindows desktop;
    if (!desktop.works())
        GTEST_SKIP() << "no X display";
    dimmer().show(QRect(100, 100, 400, 300));
    for (const QPointer<QWidget>& window : dimmer().windows())
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.data()));
    const std::uint32_t later = desktop.open({QRect(50, 50, 600, 500), "Editor", "Report", std::nullopt, std::nullopt, "", true});
    desktop.raise(later);
    // The stack is read once, so the raise and any response to it must have taken effect by then.
    QTest::qWait(300);
    const std::vector<xcb_window_t> stack = stackOf(desktop.connection());
    const auto position = [&](xcb_window_t window) { return std::find(stack.begin(), stack.end(), window) - stack.begin(); };
    const auto frame = position(topLevelOf(desktop.connection(), later));
    // A window not found gets the stack's size as its position. An empty stack gives 0 for both,
    // so this stops the test in either case.
    ASSERT_LT(frame, qsizetype(stack.size()));
    for (const QPointer<QWidget>& window : dimmer().windows())
        if (window->screen() == QGuiApplication::primaryScreen()) {
            // Positions count from the bottom, so a band at 5 lies over a frame at 3.
            EXPECT_GT(position(xcb_window_t(window->winId())), frame) << "a band under the window";
        }
}

} // namespace
} // namespace tarnwick
