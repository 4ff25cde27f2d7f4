/*
 * Checks what the player lays over its canvas: the histogram's bars, the box of text lines and the
 * handle of the wipe comparison. The bars are checked as bare paths without a window. The other
 * tests open a real player window, wait for the first frame and for the window to be exposed, then
 * change the player or move the pointer and compare the overlays' places with the canvas and the
 * picture in it.
 */
#include "ui/player/HistogramPanel.h"
#include "ui/player/PlayerHud.h"
#include "ui/player/WipeHandle.h"

#include "PlayerWindowFixture.h"
#include "ui/chrome/FrameWindow.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using test::spinUntil;
using PlayerOverlaysTest = test::player::PlayerWindowFixture;

TEST(HistogramPanelTest, BarsStandOnTheBottomScaledToTheHighestCount)
{
    EXPECT_TRUE(HistogramPanel::paths({}, QSizeF(220, 90)).empty());

    // A fourth list is not drawn; bins are W / 3 wide, the peak 4 reaches the top.
    const std::vector<QPainterPath> paths =
        HistogramPanel::paths({{0, 2, 4}, {1, 0, 0}, {0, 0, 0}, {1, 1, 1}}, QSizeF(300, 100));
    ASSERT_EQ(paths.size(), 3U);
    // The third bar is 4 / 4 high and spans the whole height from x = 200, so (250, 10) is inside
    // it. The middle one is 2 / 4 and starts at y = 50, between the two points tested at x = 150.
    // The first bin is 0 and holds nothing.
    EXPECT_EQ(paths[0].boundingRect(), QRectF(0, 0, 300, 100));
    EXPECT_TRUE(paths[0].contains(QPointF(250, 10)));
    EXPECT_FALSE(paths[0].contains(QPointF(50, 90)));
    EXPECT_TRUE(paths[0].contains(QPointF(150, 60)));
    EXPECT_FALSE(paths[0].contains(QPointF(150, 40)));
    // A count of 1 against the peak 4 is 25 high; the empty bins still widen the bounds to 300.
    EXPECT_EQ(paths[1].boundingRect(), QRectF(0, 75, 300, 25));
    // The peak counts every list.
    EXPECT_EQ(HistogramPanel::paths({{1}, {2}, {3}, {8}}, QSizeF(10, 80))[2].boundingRect(), QRectF(0, 50, 10, 30));

    // Counts all 0: bars of no height, the peak taken as 1.
    const std::vector<QPainterPath> flat = HistogramPanel::paths({{0, 0}, {0, 0}, {0, 0}}, QSizeF(100, 50));
    ASSERT_EQ(flat.size(), 3U);
    for (const QPainterPath& path : flat) {
        EXPECT_EQ(path.boundingRect().height(), 0);
        EXPECT_EQ(path.boundingRect().top(), 50);
    }
}

TEST_F(PlayerOverlaysTest, HudFollowsTheProbeAndLetsThePointerThrough)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 3));
    ASSERT_TRUE(shows(view, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player.window()));
    PlayerHud& hud = view.hud();
    EXPECT_EQ(hud.geometry().topLeft(), QPoint(12, 12));
    EXPECT_EQ(hud.lines().size(), 3U);
    FrameCanvas& canvas = view.canvas();
    // Over the box the canvas itself takes the pointer.
    const QPoint overBox = hud.geometry().center();
    // childAt() passes over widgets that are transparent for the mouse, so null means that the box
    // doesn't catch the pointer.
    EXPECT_EQ(canvas.childAt(overBox), nullptr);
    // Zoomed in, the picture covers the whole canvas.
    view.setZoom(20, QSizeF(0, 0));
    QTest::mouseMove(&canvas, overBox);
    ASSERT_TRUE(view.probe().has_value());
    // The probe adds three lines after the position, the name and the decode line.
    ASSERT_EQ(hud.lines().size(), 6U);
    EXPECT_EQ(hud.lines()[3].text, QString::asprintf("x %d  y %d", view.probe()->x, view.probe()->y));
    EXPECT_TRUE(hud.lines()[3].gapAbove);
    EXPECT_GE(hud.width(), hud.sizeHint().width());

    view.player().setShowHistogram(true);
    HistogramPanel& panel = view.histogramPanel();
    ASSERT_TRUE(spinUntil([&] { return panel.isVisible(); }));
    EXPECT_EQ(panel.size(), QSize(220, 90));
    // QRect's bottomRight() is the last point inside, one short of the edge, hence the added (1,
    // 1) before the margin of 12 is compared.
    EXPECT_EQ(panel.geometry().bottomRight() + QPoint(1, 1), QPoint(canvas.width() - 12, canvas.height() - 12));
    EXPECT_EQ(canvas.childAt(panel.geometry().center()), nullptr);
}

TEST_F(PlayerOverlaysTest, WipeHandleMarksTheSplitAndDragsArePinnedToTheEnds)
{
    PlayerView& view = open(test::player::greySequence(temp, QStringLiteral("grey"), 3));
    ASSERT_TRUE(shows(view, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(player.window()));
    SequencePlayer& p = view.player();
    WipeHandle& handle = view.wipeHandle();
    EXPECT_TRUE(handle.isHidden());
    p.setCompare(SequencePlayer::Compare::wipe);
    ASSERT_FALSE(handle.isHidden());
    FrameCanvas& canvas = view.canvas();
    // The picture is fitted inside the canvas: the line stands where the
    // renderer splits it, not at the canvas's middle alone.
    view.setZoom(2, QSizeF(-100, 0));
    const QRectF picture = canvas.imageRect();
    // The split starts at 0.5 of the picture's width, counted from the picture's left edge.
    EXPECT_DOUBLE_EQ(handle.lineX(), picture.left() + 0.5 * picture.width());
    // For an even width QRect::center() is the pixel left of the middle, hence the −1.
    EXPECT_EQ(handle.geometry().center().x(), int(std::lround(handle.lineX())) - 1);
    EXPECT_EQ(handle.height(), canvas.height());

    const QPoint grip(handle.width() / 2, handle.height() / 2);
    // Taken in the canvas's coordinates before the drag, because the handle moves along with the
    // split and its own coordinates shift with it.
    const double pressedX = handle.mapToParent(QPointF(grip)).x();
    // Less than 10 points is no drag.
    QTest::mousePress(&handle, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&handle, grip + QPoint(6, 0));
    EXPECT_EQ(p.wipe(), 0.5);
    QTest::mouseMove(&handle, grip + QPoint(32, 0));
    EXPECT_DOUBLE_EQ(p.wipe(), handle.wipeAt(pressedX + 32));
    EXPECT_GT(p.wipe(), 0.5);
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, grip + QPoint(32, 0));

    const QPoint at(handle.width() / 2, handle.height() / 2);
    QTest::mousePress(&handle, Qt::LeftButton, {}, at);
    // The handle's x is taken off to get a place in the canvas: this one is about 400 left of its
    // edge, the next about 400 beyond its right one. It is read anew for each move, since the
    // handle has followed the split by then.
    QTest::mouseMove(&handle, at - QPoint(handle.x() + 400, 0));
    EXPECT_EQ(p.wipe(), 0);
    QTest::mouseMove(&handle, at + QPoint(canvas.width() + 400 - handle.x(), 0));
    EXPECT_EQ(p.wipe(), 1);
    QTest::mouseRelease(&handle, Qt::LeftButton);
    // Split at 1, the line stands at the picture's right edge, not the canvas's.
    EXPECT_DOUBLE_EQ(handle.lineX(), picture.right());

    p.setCompare(SequencePlayer::Compare::overlay);
    EXPECT_TRUE(handle.isHidden());
}

} // namespace
} // namespace tarnwick
