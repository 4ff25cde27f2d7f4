/*
 * Checks which events outside an open menu close it, and that closing this way runs no action. A
 * widget fills the window beneath the menu, so its press count shows whether a mouse press was
 * swallowed or passed on. Presses go in through the window handle and take Qt's normal routing,
 * while wheel events are sent straight to a chosen widget. Time moves through the fixture's clock,
 * so the delays are exact.
 */
#include "MenuFixture.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The window's content: counts the presses that reach it and opens a
// context menu where the right button goes down.
class Surface : public QWidget {
public:
    Surface(ThemedMenu& menu, QWidget* parent) : QWidget(parent), menu_(menu) {}

    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        ++presses;
        event->accept();
    }
    // The position is in this widget's coordinates. Because the widget fills the window from its
    // origin, the test can compare the menu's place with the same point mapped from the window.
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        auto model = std::make_shared<MenuModel>();
        model->item(QStringLiteral("Context"), true, [] {});
        menu_.present(model, this, event->pos());
    }

private:
    ThemedMenu& menu_;
};

class ThemedMenuDismissalTest : public test::MenuTest {
protected:
    ThemedMenuDismissalTest()
    {
        // The window owns the surface as its parent, so the raw pointer is never deleted here.
        surface = new Surface(menu, &window);
        surface->setGeometry(window.rect());
        surface->show();
        settle();
    }

    void openOne()
    {
        open([this](MenuModel& model) { model.item(QStringLiteral("One"), true, [this] { ++ran; }); });
    }

    // Pixel and angle deltas are separate because touchpads send both and plain wheels may send
    // angles alone.
    void wheel(QWidget* target, QPoint pixels, QPoint angle, Qt::ScrollPhase phase = Qt::NoScrollPhase)
    {
        QWheelEvent event(QPointF(10, 10), target->mapToGlobal(QPointF(10, 10)), pixels, angle, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QCoreApplication::sendEvent(target, &event);
        settle();
    }

    Surface* surface = nullptr;
    int ran = 0;
};

TEST_F(ThemedMenuDismissalTest, ALeftPressOutsideOnlyCloses)
{
    openOne();
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 250));
    settle();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(surface->presses, 0) << "the press that closed the menu goes no further";
    // The button has to come up first, or the next press would not be a fresh one.
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 250));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 250));
    settle();
    EXPECT_EQ(surface->presses, 1) << "with the menu closed presses reach the window again";
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 250));
    EXPECT_EQ(ran, 0);
}

TEST_F(ThemedMenuDismissalTest, ARightPressOutsideReopensTheContextMenuAtTheNewPlace)
{
    openOne();
    // A QPointer turns null if the old panel is deleted, so the comparison below never uses a
    // dangling pointer.
    QPointer<MenuPanel> first = &panel(0);
    QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, QPoint(300, 200));
    settle();
    ASSERT_TRUE(menu.isOpen());
    EXPECT_NE(&panel(0), first.data());
    EXPECT_TRUE(entry(0, QStringLiteral("Context")));
    EXPECT_EQ(panel(0).geometry().topLeft(), window.mapToGlobal(QPoint(300, 200)));
    EXPECT_EQ(surface->presses, 1);
    QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, QPoint(300, 200));
}

TEST_F(ThemedMenuDismissalTest, PressesInsideALevelDoNotClose)
{
    openOne();
    // (2, 2) lies in the padding: the first row starts 5 points down.
    QTest::mousePress(handle(0), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_TRUE(menu.isOpen());
    QTest::mouseRelease(handle(0), Qt::LeftButton, {}, QPoint(2, 2));
    settle();
    EXPECT_TRUE(menu.isOpen()) << "a release in the padding chooses nothing";
}

TEST_F(ThemedMenuDismissalTest, ScrollingOutsideClosesOnlyAfterAMomentAndAMeaningfulMove)
{
    openOne();
    wheel(surface, QPoint(0, 10), QPoint(0, 120));
    EXPECT_TRUE(menu.isOpen()) << "within 0.45 s of opening";
    // One millisecond past the 450 ms in which scrolling is ignored.
    advance(451);
    wheel(surface, QPoint(0, 10), QPoint(0, 120), Qt::ScrollMomentum);
    EXPECT_TRUE(menu.isOpen()) << "momentum of an earlier swipe";
    wheel(surface, QPoint(1, 1), QPoint(8, 8));
    EXPECT_TRUE(menu.isOpen()) << "2 points altogether";
    wheel(&panel(0), QPoint(0, 30), QPoint(0, 240));
    EXPECT_TRUE(menu.isOpen()) << "over the menu itself";
    // 3 points are enough to close, where the 1 + 1 above were not.
    wheel(surface, QPoint(0, 3), QPoint(0, 24));
    EXPECT_FALSE(menu.isOpen());

    openOne();
    advance(451);
    wheel(surface, QPoint(), QPoint(0, 120));
    EXPECT_FALSE(menu.isOpen()) << "a wheel notch without pixel deltas";
    EXPECT_EQ(ran, 0);
}

TEST_F(ThemedMenuDismissalTest, LosingActivationCloses)
{
    openOne();
    // Emitting the signal by hand tests the reaction without depending on a window system to
    // deactivate the application.
    Q_EMIT qApp->applicationStateChanged(Qt::ApplicationInactive);
    settle();
    EXPECT_FALSE(menu.isOpen());
    EXPECT_EQ(ran, 0);
}

} // namespace
} // namespace tarnwick
