/*
 * Checks a canvas that scales and shifts one picture and reports what the pointer does to it. The
 * tests share a fixture with a shown 800 × 400 canvas, drive it through setters or Qt events, and
 * read the result from its getters, from grabbed pixels or from the signals zoomed and probed.
 * Zoom 0 means fitted to the canvas, so a 4000 × 2000 picture has the scale 0.2 there, the number
 * many expectations start from.
 */
#include "ui/player/FrameCanvas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

class FrameCanvasTest : public testing::Test {
protected:
    FrameCanvasTest()
    {
        canvas.resize(800, 400);
        canvas.show();
    }
    // grab() renders the widget before it returns, so drewSmoothly() tells of this paint without a
    // wait for the event loop.
    void paint() { canvas.grab(); }
    // A wheel turn at `at`: a trackpad's pixels or a mouse's notches.
    void wheel(QPointF at, QPoint pixels, QPoint angle)
    {
        QWheelEvent event(at, canvas.mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(&canvas, &event);
    }
    FrameCanvas canvas;
};

// What decides is the scale on screen, not the zoom as set: zoom 0 gives 0.2 for the large
// picture, which is smoothed, but 20 for the 40 × 20 one, whose pixels stay sharp.
TEST_F(FrameCanvasTest, SmoothingFollowsTheScaleOnScreen)
{
    struct Case {
        const char* name;
        QSize image;
        double zoom;
        bool smooth;
    };
    for (const Case& c : {Case{"4000 wide fitted into 800", {4000, 2000}, 0, true},
                          Case{"4000 wide at zoom 1", {4000, 2000}, 1, false},
                          Case{"small picture fitted larger", {40, 20}, 0, false},
                          Case{"zoom 0.5", {100, 100}, 0.5, true}}) {
        SCOPED_TRACE(c.name);
        QImage image(c.image, QImage::Format_RGBX8888);
        image.fill(Qt::gray);
        canvas.setImage(image);
        canvas.setZoom(c.zoom, QSizeF(0, 0));
        paint();
        EXPECT_EQ(canvas.drewSmoothly(), c.smooth);
    }
    // The pixels are left unset because nothing is painted from here on; the scale needs the size
    // alone: min(800 / 4000, 400 / 2000) = 0.2.
    canvas.setImage(QImage(4000, 2000, QImage::Format_RGBX8888));
    canvas.setZoom(0, QSizeF(0, 0));
    EXPECT_DOUBLE_EQ(canvas.effectiveScale(), 0.2);
}

TEST_F(FrameCanvasTest, PaintsThePictureOnBlack)
{
    QImage image(100, 100, QImage::Format_RGBX8888);
    image.fill(QColor(200, 100, 50));
    canvas.setImage(image);
    const QImage shown = canvas.grab().toImage();
    // Fitted, the square is 400 wide and spans x 200 to 600: the first point lies in the picture,
    // x = 10 in the bar beside it.
    EXPECT_EQ(shown.pixelColor(400, 200), QColor(200, 100, 50));
    EXPECT_EQ(shown.pixelColor(10, 200), QColor(Qt::black));
    canvas.setImage(QImage());
    EXPECT_EQ(canvas.grab().toImage().pixelColor(400, 200), QColor(Qt::black));
}

TEST_F(FrameCanvasTest, DragPansAndFixesTheFitScale)
{
    canvas.setImage(QImage(4000, 2000, QImage::Format_RGBX8888));
    QSignalSpy zoomed(&canvas, &FrameCanvas::zoomed);
    QTest::mousePress(&canvas, Qt::LeftButton, Qt::NoModifier, QPoint(100, 100));
    // A move changes no button, so the held one is given in the buttons state; that is what makes
    // this a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 110), canvas.mapToGlobal(QPointF(130, 110)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&canvas, &move);
    ASSERT_EQ(zoomed.count(), 1);
    EXPECT_DOUBLE_EQ(zoomed.at(0).at(0).toDouble(), 0.2);
    // The pan is the pointer's way from the press: (130, 110) − (100, 100).
    EXPECT_EQ(zoomed.at(0).at(1).toSizeF(), QSizeF(30, 10));
    // Resized, the picture keeps the scale it had.
    canvas.resize(1600, 800);
    EXPECT_DOUBLE_EQ(canvas.effectiveScale(), 0.2);
}

TEST_F(FrameCanvasTest, WheelZoomsAboutThePointerByNotchesOrPixels)
{
    canvas.setImage(QImage(4000, 2000, QImage::Format_RGBX8888));
    QSignalSpy zoomed(&canvas, &FrameCanvas::zoomed);
    // One notch is an angle of 120 and counts like 10 pixels, each a factor of 1.0015.
    wheel(QPointF(200, 100), QPoint(), QPoint(0, 120));
    ASSERT_EQ(zoomed.count(), 1);
    EXPECT_NEAR(canvas.zoom(), 0.2 * std::pow(1.0015, 10), 1e-12);
    const double notch = canvas.zoom();
    // With both given, the pixels win: one pixel is one factor, where the notch would have made
    // ten.
    wheel(QPointF(200, 100), QPoint(0, 1), QPoint(0, 120));
    EXPECT_NEAR(canvas.zoom(), notch * 1.0015, 1e-12);
    // The pixel under the pointer stayed there.
    QSignalSpy probed(&canvas, &FrameCanvas::probed);
    QTest::mouseMove(&canvas, QPoint(200, 100));
    ASSERT_GE(probed.count(), 1);
    // At the fit scale the picture began at the canvas's corner, so the pointer stood on 200 / 0.2
    // = 1000 and 100 / 0.2 = 500. Both zooms have to move the pan to keep that pixel there.
    EXPECT_EQ(probed.last().at(0).value<std::optional<QPoint>>(), QPoint(1000, 500));
    // Many notches stop at the limits.
    wheel(QPointF(200, 100), QPoint(), QPoint(0, 120 * 1000));
    EXPECT_DOUBLE_EQ(canvas.zoom(), 64);
    wheel(QPointF(200, 100), QPoint(), QPoint(0, -120 * 1000));
    EXPECT_DOUBLE_EQ(canvas.zoom(), 0.05);
}

TEST_F(FrameCanvasTest, PinchZoomsAboutTheCentreAndNoPictureIgnoresTheWheel)
{
    QSignalSpy zoomed(&canvas, &FrameCanvas::zoomed);
    wheel(QPointF(200, 100), QPoint(), QPoint(0, 120));
    EXPECT_EQ(zoomed.count(), 0);
    canvas.setImage(QImage(4000, 2000, QImage::Format_RGBX8888));
    canvas.setZoom(0, QSizeF(15, 5));
    // The gesture's value is the change of scale: 0.5 makes the factor 1.5, and 0.2 becomes 0.3.
    // It happens at (10, 10), yet the pan is to stay as it was, unlike with the wheel.
    QNativeGestureEvent pinch(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(), 2, QPointF(10, 10),
                              QPointF(10, 10), canvas.mapToGlobal(QPointF(10, 10)), 0.5, QPointF());
    QApplication::sendEvent(&canvas, &pinch);
    ASSERT_EQ(zoomed.count(), 1);
    EXPECT_NEAR(canvas.zoom(), 0.3, 1e-12);
    EXPECT_EQ(canvas.pan(), QSizeF(15, 5));
}

// Pixel aspect 2 makes the 100 × 50 picture 200 × 50 in shape. In 400 × 400 it is shown 400 × 100
// from y = 150, so one picture pixel covers 4 × 2 points. The corner (399, 249) then gives 399 / 4
// = 99 and 99 / 2 = 49, and y = 100 lies above the picture.
TEST_F(FrameCanvasTest, ProbeNamesThePixelUnderThePointerAndNoneOutside)
{
    canvas.setImage(QImage(100, 50, QImage::Format_RGBX8888));
    canvas.setPixelAspect(2);
    canvas.resize(400, 400);
    QSignalSpy probed(&canvas, &FrameCanvas::probed);
    QTest::mouseMove(&canvas, QPoint(0, 150));
    QTest::mouseMove(&canvas, QPoint(399, 249));
    QTest::mouseMove(&canvas, QPoint(200, 100));
    ASSERT_EQ(probed.count(), 3);
    EXPECT_EQ(probed.at(0).at(0).value<std::optional<QPoint>>(), QPoint(0, 0));
    EXPECT_EQ(probed.at(1).at(0).value<std::optional<QPoint>>(), QPoint(99, 49));
    EXPECT_EQ(probed.at(2).at(0).value<std::optional<QPoint>>(), std::nullopt);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&canvas, &leave);
    EXPECT_EQ(probed.last().at(0).value<std::optional<QPoint>>(), std::nullopt);
}

TEST_F(FrameCanvasTest, KeysTheViewLeavesGoToTheBaseClass)
{
    QList<int> offered;
    // The handler's result tells whether the key was used; here Space is, and Q is not.
    canvas.setKeyHandler([&](QKeyEvent* event) {
        offered.append(event->key());
        return event->key() == Qt::Key_Space;
    });
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QApplication::sendEvent(&canvas, &space);
    EXPECT_TRUE(space.isAccepted());
    QKeyEvent other(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, QStringLiteral("q"));
    QApplication::sendEvent(&canvas, &other);
    // QWidget's own key handler ignores the event, which lets Qt offer it to the parent; an
    // accepted Q would have stopped at the canvas.
    EXPECT_FALSE(other.isAccepted());
    EXPECT_EQ(offered, (QList<int>{Qt::Key_Space, Qt::Key_Q}));
}

} // namespace
} // namespace tarnwick
