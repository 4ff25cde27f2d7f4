/*
 * Checks how a mouse layer turns presses, releases, moves and wheel turns into two callbacks: one
 * with the pointer's place, or no point once it has left, and one with the place of a click. The
 * fixture collects both in lists, and the tests send input, call settle() and then read the lists.
 * The delayed report after a wheel turn runs on the fixture's clock, so it comes due only through
 * advance(). The last test uses the layer of a real open menu level instead.
 */
#include "MenuFixture.h"
#include "ui/menus/MenuMouseLayer.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// A mouse layer over a window of its own, recording what it reports.
class MenuMouseLayerTest : public test::MenuTest {
protected:
    MenuMouseLayerTest()
    {
        host.setGeometry(500, 500, 200, 100);
        layer = new MenuMouseLayer(clock, &host);
        // The layer covers the whole window, so window positions and the points it reports are the
        // same numbers.
        layer->setGeometry(host.rect());
        layer->moved = [this](std::optional<QPointF> point) { moves.append(point); };
        layer->clicked = [this](QPointF point) { clicks.append(point); };
        host.show();
        settle();
        // Puts the pointer inside the window first and then forgets the reports this caused, so
        // each test starts with empty lists.
        QTest::mouseMove(host.windowHandle(), QPoint(10, 10));
        settle();
        moves.clear();
    }

    // Sends one notch of downward scrolling straight to `target`, with `at` in that widget's own
    // coordinates.
    void wheelOver(QWidget* target, QPoint at)
    {
        QWheelEvent event(at, target->mapToGlobal(QPointF(at)), QPoint(0, -40), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
        settle();
    }

    QWidget host;
    MenuMouseLayer* layer = nullptr;
    QList<std::optional<QPointF>> moves;
    QList<QPointF> clicks;
};

TEST_F(MenuMouseLayerTest, APressReportsNothingAndTheReleaseOneClick)
{
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_TRUE(clicks.isEmpty());
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    settle();
    EXPECT_EQ(clicks, QList<QPointF>{QPointF(10, 10)});
}

TEST_F(MenuMouseLayerTest, ADragReportsMovesAndOneClickWhereItEnds)
{
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseMove(host.windowHandle(), QPoint(60, 40));
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, QPoint(60, 40));
    settle();
    EXPECT_TRUE(moves.contains(std::optional<QPointF>(QPointF(60, 40))));
    // The click carries the place of the release, not that of the press at (10, 10).
    EXPECT_EQ(clicks, QList<QPointF>{QPointF(60, 40)});
}

TEST_F(MenuMouseLayerTest, TheRightButtonClicksLikeTheLeftAndTheMiddleNot)
{
    QTest::mouseClick(host.windowHandle(), Qt::RightButton, {}, QPoint(30, 30));
    QTest::mouseClick(host.windowHandle(), Qt::MiddleButton, {}, QPoint(40, 40));
    settle();
    EXPECT_EQ(clicks, QList<QPointF>{QPointF(30, 30)});
}

TEST_F(MenuMouseLayerTest, LeavingReportsNoPointAndComingBackThePointAgain)
{
    // This point lies in the fixture's other window, so the pointer leaves the layer's window
    // altogether.
    QTest::mouseMove(window.windowHandle(), QPoint(200, 150));
    settle();
    ASSERT_FALSE(moves.isEmpty());
    EXPECT_EQ(moves.last(), std::nullopt);
    QTest::mouseMove(host.windowHandle(), QPoint(20, 30));
    settle();
    EXPECT_EQ(moves.last(), std::optional<QPointF>(QPointF(20, 30)));
}

TEST_F(MenuMouseLayerTest, AWheelTurnReportsThePointerAgainThreeHundredthsLater)
{
    wheelOver(layer, QPoint(50, 50));
    EXPECT_TRUE(moves.isEmpty());
    // Nothing at 29, the report at 30: the two steps pin the delay exactly.
    advance(29);
    EXPECT_TRUE(moves.isEmpty());
    advance(1);
    EXPECT_EQ(moves, (QList<std::optional<QPointF>>{QPointF(50, 50)}));

    wheelOver(layer, QPoint(70, 20));
    // Deleted while its second report is still pending; the clock then runs well past the delay,
    // and the list must keep its single entry.
    delete layer;
    layer = nullptr;
    advance(100);
    EXPECT_EQ(moves.size(), 1) << "a level closed in between gets no report";
}

TEST_F(MenuMouseLayerTest, AWheelTurnOverAScrollingLevelScrollsItsRows)
{
    open([](MenuModel& model) {
        // Enough rows to overflow the level; the assertion below stops the test if they do not.
        for (int i = 0; i < 60; ++i)
            model.item(QStringLiteral("Row %1").arg(i), true, [] {});
    });
    MenuLevelView& view = *panel(0).levelView();
    ASSERT_TRUE(view.scrolls());
    const QRectF before = frame(0, QStringLiteral("Row 0"));
    wheelOver(&view.mouseLayer(), QPoint(50, 50));
    EXPECT_GT(view.scrollArea()->verticalScrollBar()->value(), 0);
    EXPECT_LT(frame(0, QStringLiteral("Row 0")).top(), before.top()) << "frames move with the rows";
    // Lets the delayed report come due, which is what moves the highlight although the pointer has
    // not moved.
    advance(30);
    EXPECT_FALSE(highlighted(0).isEmpty()) << "the row now under the still pointer is highlighted";
}

} // namespace
} // namespace tarnwick
