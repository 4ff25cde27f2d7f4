/*
 * Drives the shared camera bubble as a real window, feeding it frames made in memory through a
 * video sink and reading the result back from grabbed pixels. The bubble has to be shown before a
 * sink is attached, and hiding it drops the view, so a later show needs a new attach. Its frame
 * and its spot frame agree until moveOutside shifts the window, after which the spot still gives
 * the place from before. The tests share one bubble object, so the fixture clears it after each of
 * them, and they need a display that can expose and activate windows.
 */
#include "ui/recorder/CameraBubble.h"
#include "ui/recorder/CameraBubbleView.h"

#include "ui/recorder/BubblePlacement.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>

#include <gtest/gtest.h>

#include <cstring>

namespace tarnwick {
namespace {

// A camera picture 320 × 180: red on its left half, blue on its right.
QVideoFrame halves()
{
    QImage picture(320, 180, QImage::Format_ARGB32);
    QPainter painter(&picture);
    painter.fillRect(0, 0, 160, 180, Qt::red);
    painter.fillRect(160, 0, 160, 180, Qt::blue);
    painter.end();
    // On a little-endian machine an ARGB32 pixel lies in memory as blue, green, red, alpha, which
    // is the order of BGRA8888, so the bytes can be copied unchanged.
    QVideoFrame frame(QVideoFrameFormat(picture.size(), QVideoFrameFormat::Format_BGRA8888));
    if (!frame.map(QVideoFrame::WriteOnly))
        return {};
    // Rows are copied one at a time because the frame may pad its lines beyond the 320 × 4 = 1280
    // bytes of a picture row.
    for (int y = 0; y < picture.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), picture.constScanLine(y), std::size_t(picture.width()) * 4);
    frame.unmap();
    return frame;
}

class CameraBubbleTest : public ::testing::Test {
protected:
    // The shared bubble outlives a test, so a view left up would be met by the next one. Deferred
    // deletes otherwise wait for an event loop to pick them up; sending them here destroys the old
    // view before the next test starts.
    void TearDown() override
    {
        bubble().hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static CameraBubble& bubble() { return CameraBubble::shared(); }
    // Feeds pictures until the bubble shows one or time runs out.
    static bool showsPicture(QVideoSink& sink)
    {
        return QTest::qWaitFor([&] {
            // The frame is sent again on each try, and the wait lets the view receive and paint it
            // before the grab. The panel must exist by now, as it is used unchecked.
            sink.setVideoFrame(halves());
            QTest::qWait(20);
            // The centre of the 170 × 170 view lies on the seam between the two halves, so either
            // colour counts as a picture; the empty circle is dark in both channels.
            const QColor middle = bubble().panel()->grab().toImage().pixelColor(85, 85);
            return middle.red() > 150 || middle.blue() > 150;
        }, 5000);
    }

    // The window manager maps the bubble where its frame first lies and
    // moves that frame to the place asked for a moment later, under load
    // after the bubble is exposed: a place read or a drag begun before then
    // starts from the corner of the screen.
    static bool settlesAt(const QRect& frame)
    {
        return QTest::qWaitFor([&] { return bubble().frame() == frame; }, 5000);
    }

    const QRectF area_{100, 100, 800, 500};
    // Where area_ puts a new bubble: 900 - 40 - 170 = 690 across and 600 - 40 - 170 = 390 down.
    const QRect start_{690, 390, 170, 170};
};

TEST_F(CameraBubbleTest, ItStartsInsideTheAreaAndASecondShowLeavesIt)
{
    bubble().show(area_);
    CameraBubbleView* panel = bubble().panel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    EXPECT_TRUE(settlesAt(start_));
    EXPECT_EQ(bubble().spotFrame(), start_);

    // A bubble placed anew for this area would start at 190, 190, so an unchanged frame shows that
    // the second area was not used.
    bubble().show(QRectF(0, 0, 400, 400));
    EXPECT_EQ(bubble().panel(), panel) << "one bubble";
    EXPECT_EQ(bubble().frame(), start_) << "where it was";
}

TEST_F(CameraBubbleTest, ItIsRoundAndNeverTakesFocus)
{
    QWidget recorded;
    recorded.setGeometry(50, 50, 900, 700);
    recorded.show();
    recorded.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&recorded));
    bubble().show(area_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bubble().panel()));
    // Activation can arrive after exposure, so a bubble that took the focus late would still be
    // caught here.
    QTest::qWait(200);
    EXPECT_EQ(QApplication::activeWindow(), &recorded);
    const QRegion mask = bubble().panel()->mask();
    EXPECT_TRUE(mask.contains(QPoint(85, 85)));
    EXPECT_TRUE(mask.contains(QPoint(85, 1)));
    // From the centre at 85, 85 this point is 80 away on both axes, about 113 in all and so beyond
    // the radius of 85.
    EXPECT_FALSE(mask.contains(QPoint(5, 5))) << "no corners";
    EXPECT_FALSE(mask.contains(QPoint(165, 165)));
}

TEST_F(CameraBubbleTest, ThePictureFillsTheCircleMirrored)
{
    QVideoSink sink;
    bubble().show(area_);
    bubble().attach(&sink, true);
    ASSERT_TRUE(showsPicture(sink));
    const QImage shown = bubble().panel()->grab().toImage();
    EXPECT_GT(shown.pixelColor(40, 85).blue(), 200) << "the right half shows at the left";
    EXPECT_LT(shown.pixelColor(40, 85).red(), 60);
    EXPECT_GT(shown.pixelColor(130, 85).red(), 200);
    // Filled, not letterboxed: the picture reaches the circle's top.
    const QColor top = shown.pixelColor(60, 20);
    // Scaled to fill 170 in height, the 320 × 180 picture is about 302 wide and loses its sides.
    // Fitted to the width instead, it would be about 96 high and start near y = 37, leaving a bar
    // at y = 20.
    EXPECT_GT(top.blue(), 150) << "cropped at the sides, not bars above and below";
    // The white ring over the picture, a dark hairline outside it.
    EXPECT_GT(qGray(shown.pixel(85, 2)), 180);
    EXPECT_LT(qGray(shown.pixel(85, 0)), 150);

    // The same sink then goes to a fresh bubble, with the mirror flag as the one difference, so
    // red has to appear on the left.
    bubble().hide();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bubble().show(area_);
    bubble().attach(&sink, false);
    ASSERT_TRUE(showsPicture(sink));
    EXPECT_GT(bubble().panel()->grab().toImage().pixelColor(40, 85).red(), 200) << "unmirrored";
}

TEST_F(CameraBubbleTest, AttachBeforeShowDoesNothingAndASecondSinkIsIgnored)
{
    QVideoSink early;
    bubble().attach(&early, true);
    bubble().show(area_);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bubble().panel()));
    EXPECT_FALSE(bubble().panel()->showsPictures());
    // The bubble is on screen now, so frames sent to the early sink would show if the attach had
    // been remembered.
    for (int i = 0; i < 5; ++i) {
        early.setVideoFrame(halves());
        QTest::qWait(20);
    }
    const QColor empty = bubble().panel()->grab().toImage().pixelColor(85, 85);
    EXPECT_LT(qGray(empty.rgb()), 40) << "a dark empty circle";

    QVideoSink camera;
    bubble().attach(&camera, true);
    EXPECT_TRUE(bubble().panel()->showsPictures());
    ASSERT_TRUE(showsPicture(camera));
}

TEST_F(CameraBubbleTest, HideThenShowMakesAFreshBubbleAtTheNewArea)
{
    QVideoSink sink;
    bubble().show(area_);
    bubble().attach(&sink, true);
    // QPointer turns null when the view is destroyed, which tells a deleted view from one that is
    // merely hidden.
    const QPointer<CameraBubbleView> first = bubble().panel();
    bubble().hide();
    // The getters are empty as soon as hide returns, even before the deferred delete is sent.
    EXPECT_FALSE(bubble().panel());
    EXPECT_FALSE(bubble().frame());
    EXPECT_FALSE(bubble().spotFrame());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first) << "the first bubble is gone";

    bubble().show(QRectF(1000, 300, 400, 400));
    ASSERT_TRUE(bubble().panel());
    EXPECT_EQ(bubble().frame(), QRect(1190, 490, 170, 170));
    EXPECT_FALSE(bubble().panel()->showsPictures()) << "no picture until attached again";
    bubble().attach(&sink, true);
    EXPECT_TRUE(showsPicture(sink));
}

TEST_F(CameraBubbleTest, DraggedItKeepsTheUsersPlaceAndWaitsOutsideTheAreaWhileRecording)
{
    bubble().show(area_);
    CameraBubbleView* panel = bubble().panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
    ASSERT_TRUE(settlesAt(start_));
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(85, 85));
    // Positions are relative to the panel. The pointer moves by -300, -200 from where it was
    // pressed, taking the frame from 690, 390 to 390, 190.
    QTest::mouseMove(panel, QPoint(85 - 300, 85 - 200));
    // The window has followed the pointer, so the pointer is at 85, 85 within it again; releasing
    // at the old offset would mean a second jump.
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(85, 85));
    const QRect placed(390, 190, 170, 170);
    EXPECT_EQ(bubble().frame(), placed);
    EXPECT_EQ(bubble().spotFrame(), placed);

    ASSERT_TRUE(bubble().moveOutside(area_));
    const QRect outside = *bubble().frame();
    EXPECT_FALSE(outside.intersects(area_.toAlignedRect()));
    // Right of the area, 900 + 8 = 908, and level with its bottom, 600 - 170 = 430. The dragged
    // place plays no part in it.
    EXPECT_EQ(outside, QRect(908, 430, 170, 170));
    EXPECT_EQ(bubble().spotFrame(), placed) << "the camera stays where the user put it";
    // Moved on while recording, it still gives the user's place.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(85, 85));
    QTest::mouseMove(panel, QPoint(125, 85));
    QTest::mouseRelease(panel, Qt::LeftButton, {}, QPoint(125, 85));
    EXPECT_EQ(bubble().spotFrame(), placed);

    // A whole screen leaves no room outside: it stays, for the caller to hide.
    bubble().hide();
    bubble().show(QRectF(0, 0, 1440, 900));
    const std::optional<QRect> before = bubble().frame();
    // With a screen of 1440 × 900, the right would begin at 1448 and below at 908, both off the
    // screen. A larger screen could have room and make this succeed.
    EXPECT_FALSE(bubble().moveOutside(QRectF(0, 0, 1440, 900)));
    EXPECT_EQ(bubble().frame(), before);
}

} // namespace
} // namespace tarnwick
