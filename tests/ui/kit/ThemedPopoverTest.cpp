/*
 * Opens a popover anchored to a button in a real window and checks where it lands, what closes it
 * and who hears about it. The fixture tells the motion preference through a private bus before the
 * popover is built, so it appears without a fade except in the last test. The popover builds its
 * content through a callback on opening, and the fixture keeps pointers into that content. After
 * each action the tests settle the event loop, because showing, placing and deleting the panel may
 * take several rounds. The dismissed signal is counted to tell closing by the user from closing by
 * the owner.
 */
#include "ui/kit/ThemedPopover.h"

#include "core/theme/ThemeFixture.h"
#include "support/EventLoop.h"
#include "support/PortalSettings.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

// Counts the presses and keys that reach it.
class Surface : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int keys = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        // Accepting without calling the base class ends the press here; QWidget's own handler
        // would ignore it and pass it on to the parent.
        event->accept();
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        ++keys;
        event->accept();
    }
};

// A window with a button that presents a popover below itself and a
// surface around it; the desktop's reduced-motion preference comes from a
// stand-in portal on a private bus.
class ThemedPopoverTest : public test::CurrentThemeTest {
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
        // Set before publishing and before the Motion is made, so that the first answer it
        // receives already says reduced.
        portal.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
        ASSERT_TRUE(portal.publish(bus));
        reduced = std::make_unique<Motion>(bus.connect(QStringLiteral("reduced")));
        // The preference arrives asynchronously; a popover built before this signal could still
        // act on the initial state.
        ASSERT_TRUE(test::waitForSignal(reduced.get(), &Motion::changed));

        window.setGeometry(100, 100, 400, 300);
        // Created before the button, which therefore lies above it: the surface fills the window
        // but does not take the button's clicks.
        surface = new Surface(&window);
        surface->setGeometry(window.rect());
        anchor = new QPushButton(QStringLiteral("Show"), &window);
        anchor->setGeometry(150, 40, 100, 24);
        QObject::connect(anchor, &QPushButton::clicked, [this] { ++anchorClicks; });
        popover = new ThemedPopover(
            *anchor,
            [this] {
                // The callback overwrites both pointers, so after a reopening they refer to the
                // newest content and never to the earlier one.
                content = new QWidget;
                content->setFixedSize(160, 80);
                field = new QLineEdit(content);
                field->setGeometry(10, 10, 140, 24);
                return content;
            },
            Qt::BottomEdge, std::nullopt, *reduced);
    }

    void TearDown() override
    {
        // Deleted while the window, its anchor button and the fixture's Motion still exist, as the
        // popover refers to them. After a skipped SetUp the pointer is still null, and deleting
        // null does nothing.
        delete popover;
        test::CurrentThemeTest::TearDown();
    }

    // Deferred deletes are sent explicitly, since processEvents called from a test does not
    // deliver them by itself. Several rounds are needed because handling one event may post
    // another.
    static void settle()
    {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void openShown()
    {
        window.show();
        settle();
        popover->setPresented(true);
        settle();
        ASSERT_NE(popover->panel(), nullptr);
        ASSERT_TRUE(popover->panel()->isVisible());
    }

    // Computed on each call, so it follows the window when a test moves it.
    QRect anchorOnScreen() const { return QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size()); }

    // Sent to the native window rather than to a widget, so Qt itself finds the widget under the
    // point and the popover can see the click on its way. The point is in that window's
    // coordinates.
    void click(QWindow* where, QPoint at)
    {
        QTest::mouseClick(where, Qt::LeftButton, {}, at);
        settle();
    }

    // Members are destroyed in reverse order, so the window and the Motion go before the portal
    // and the bus beneath them.
    test::PrivateSessionBus bus;
    test::PortalSettings portal;
    std::unique_ptr<Motion> reduced;
    QWidget window;
    Surface* surface = nullptr;
    QPushButton* anchor = nullptr;
    ThemedPopover* popover = nullptr;
    QWidget* content = nullptr;
    QLineEdit* field = nullptr;
    int anchorClicks = 0;
};

TEST_F(ThemedPopoverTest, ItOpensSixPointsBelowTheCentreOfItsViewOnceTheViewShows)
{
    QSignalSpy dismissed(popover, &ThemedPopover::dismissed);
    popover->setPresented(true);
    settle();
    EXPECT_EQ(popover->panel(), nullptr) << "waiting for the view to show";
    window.show();
    settle();
    ASSERT_NE(popover->panel(), nullptr);
    EXPECT_TRUE(popover->panel()->isVisible());
    const QRect placed = popover->panel()->geometry();
    EXPECT_EQ(placed.size(), QSize(160, 80));
    // QRect::bottom() is the last row inside, so 1 leads to the first row below. In window
    // coordinates the button covers rows 40 to 63 and the panel starts at 63 + 1 + 6 = 70.
    EXPECT_EQ(placed.top(), anchorOnScreen().bottom() + 1 + 6);
    EXPECT_EQ(placed.center().x(), anchorOnScreen().center().x());
    EXPECT_EQ(popover->panel()->windowOpacity(), 1.0) << "reduced motion: no fade";
    EXPECT_EQ(dismissed.size(), 0);
}

TEST_F(ThemedPopoverTest, ItIsPlacedOnEveryEdgeAndKeptInsideTheScreenWithoutFlipping)
{
    const QRect screen(0, 0, 800, 600);
    const QSize size(100, 50);
    // Below the first anchor, x is its centre 220 less half the width, 170, and y is 120 + 6 =
    // 126; above it, y is 100 - 6 - 50 = 44. Near the bottom 586 is pulled back to 542, which
    // leaves 8 to the screen's edge. On the 90 wide screen the limits conflict, 8 on the left
    // against -18 on the right, and the right one wins.
    const struct {
        const char* name;
        QRect anchor;
        Qt::Edge edge;
        std::optional<QRect> visible;
        QPoint expected;
    } cases[] = {
        {"below", {200, 100, 40, 20}, Qt::BottomEdge, screen, {170, 126}},
        {"above", {200, 100, 40, 20}, Qt::TopEdge, screen, {170, 44}},
        {"leading", {200, 100, 40, 20}, Qt::LeftEdge, screen, {94, 85}},
        {"trailing", {200, 100, 40, 20}, Qt::RightEdge, screen, {246, 85}},
        {"below, near the bottom: overlaps instead of flipping", {200, 560, 40, 20}, Qt::BottomEdge, screen,
         {170, 600 - 8 - 50}},
        {"near the left edge", {0, 100, 20, 20}, Qt::BottomEdge, screen, {8, 126}},
        {"wider than the screen: the far edge stays 8 inside", {200, 100, 40, 20}, Qt::BottomEdge,
         QRect(0, 0, 90, 600), {90 - 8 - 100, 126}},
        {"no screen: not clamped", {0, 560, 20, 20}, Qt::BottomEdge, std::nullopt, {-40, 586}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(ThemedPopover::place(size, each.anchor, each.edge, each.visible), each.expected);
    }
}

TEST_F(ThemedPopoverTest, ClicksOnItsViewOrInsideKeepItAndElsewhereCloseItAndStillArrive)
{
    openShown();
    QSignalSpy dismissed(popover, &ThemedPopover::dismissed);
    // A QPointer turns null when the panel is deleted, so the checks below prove that the same
    // panel stayed open and was not closed and replaced.
    const QPointer<QWidget> panel = popover->panel();

    click(window.windowHandle(), anchor->geometry().center());
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(popover->panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(anchorClicks, 1) << "the view's own click reaches it";

    // The field ends at row 33, so this point hits the bare content below it.
    click(panel->windowHandle(), QPoint(80, 60));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(popover->panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(dismissed.size(), 0);

    // Only a press is sent, to show that the popover closes without waiting for the release. The
    // point lies clear of the button and the panel, so the surface is what it hits. The release at
    // the end keeps the button from staying down.
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(350, 250));
    settle();
    EXPECT_EQ(popover->panel(), nullptr);
    EXPECT_EQ(dismissed.size(), 1);
    EXPECT_FALSE(popover->isPresented());
    EXPECT_EQ(surface->presses, 1) << "the closing press still reaches its target";
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(350, 250));
}

TEST_F(ThemedPopoverTest, EscapeClosesItAndGoesNoFurtherWhileOtherKeysTypeIntoIt)
{
    surface->setFocusPolicy(Qt::StrongFocus);
    window.show();
    settle();
    // Gives the surface the keyboard first, so its count would rise if a key slipped past the
    // popover. The keys below are sent to the main window, not to the panel.
    surface->setFocus();
    openShown();
    QSignalSpy dismissed(popover, &ThemedPopover::dismissed);
    field->setFocus();
    QTest::keyClick(window.windowHandle(), Qt::Key_A);
    settle();
    EXPECT_EQ(field->text(), "a") << "the popover takes the keyboard";
    QTest::keyClick(window.windowHandle(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(popover->panel(), nullptr);
    EXPECT_EQ(dismissed.size(), 1);
    EXPECT_EQ(surface->keys, 0);
}

TEST_F(ThemedPopoverTest, TurningTheBindingOffClosesAtOnceWithoutTellingAndLosingActivationTells)
{
    openShown();
    QSignalSpy dismissed(popover, &ThemedPopover::dismissed);
    QPointer<QWidget> panel = popover->panel();
    popover->setPresented(false);
    // Checked before the event loop runs again, so a hide that was only posted or animated would
    // fail here.
    EXPECT_FALSE(panel->isVisible()) << "at once, without a fade";
    EXPECT_EQ(dismissed.size(), 0);

    popover->setPresented(true);
    settle();
    ASSERT_NE(popover->panel(), nullptr);
    // Emitted by hand in place of a real switch to another application. This close is not the
    // owner's doing, so it is reported, unlike setPresented(false) above.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    settle();
    EXPECT_EQ(popover->panel(), nullptr);
    EXPECT_EQ(dismissed.size(), 1);
}

TEST_F(ThemedPopoverTest, ItIsPlacedAgainWhenItsContentGrowsAndWhenTheWindowMoves)
{
    openShown();
    // The panel has to take the new size and also shift left by half the growth, 50, to stay
    // centred on the button.
    content->setFixedSize(260, 120);
    settle();
    QRect placed = popover->panel()->geometry();
    EXPECT_EQ(placed.size(), QSize(260, 120));
    EXPECT_EQ(placed.center().x(), anchorOnScreen().center().x());
    EXPECT_EQ(placed.top(), anchorOnScreen().bottom() + 1 + 6);

    window.move(150, 130);
    settle();
    placed = popover->panel()->geometry();
    EXPECT_EQ(placed.center().x(), anchorOnScreen().center().x());
    EXPECT_EQ(placed.top(), anchorOnScreen().bottom() + 1 + 6);
}

TEST_F(ThemedPopoverTest, ItFadesInUnlessMotionIsReduced)
{
    portal.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
    delete popover;
    Motion animated(bus.connect(QStringLiteral("animated")));
    // The new Motion must have heard the changed preference before the popover is built, otherwise
    // the fade could be missing for the wrong reason.
    ASSERT_TRUE(test::waitForSignal(&animated, &Motion::changed));
    ASSERT_FALSE(animated.isReduced());
    popover = new ThemedPopover(*anchor, [] { return new QWidget; }, Qt::BottomEdge, std::nullopt, animated);
    openShown();
    // Holds only while the fade is still running, so nothing slow may come between opening and
    // this check.
    EXPECT_LT(popover->panel()->windowOpacity(), 1.0);
    // Waits for the full fade and 150 ms more, as timers may fire late.
    test::runEventLoop(std::chrono::milliseconds(ThemedPopover::kFadeMilliseconds + 150));
    EXPECT_EQ(popover->panel()->windowOpacity(), 1.0);
}

} // namespace
} // namespace tarnwick
