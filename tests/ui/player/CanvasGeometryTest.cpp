/*
 * Checks the arithmetic that places a picture in a view, finds the stored pixel under a point and
 * turns wheel and pinch input into a zoom. The functions take plain values, so tables of cases are
 * enough. The wheel test feeds its result back through imageRect, which ties the two together.
 */
#include "ui/player/CanvasGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace CanvasGeometry;

TEST(CanvasGeometry, PictureIsFittedOrZoomedAndStretchedByItsAspect)
{
    struct Case {
        const char* name;
        QSize image;
        QSizeF view;
        double zoom;
        QSizeF pan;
        double aspect;
        QRectF expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A zoom of zero, below zero or not a number means fitting. In the first case aspect 2 widens
    // 100 × 50 to 200 × 50, the scale is the smaller of 400 / 200 and 400 / 50, and 400 × 100 is
    // centred at y 150. When panned, the centred corner (100, 150) moves by (30, -40).
    const Case cases[] = {
        {"aspect 2 fitted", {100, 50}, {400, 400}, 0, QSizeF(0, 0), 2, {0, 150, 400, 100}},
        {"aspect 2 at zoom 1", {100, 50}, {400, 400}, 1, QSizeF(0, 0), 2, {100, 175, 200, 50}},
        {"small picture fitted larger", {10, 10}, {400, 200}, 0, QSizeF(0, 0), 1, {100, 0, 200, 200}},
        {"negative zoom fits", {100, 50}, {400, 400}, -2, QSizeF(0, 0), 1, {0, 100, 400, 200}},
        {"no number fits", {100, 50}, {400, 400}, nan, QSizeF(0, 0), 1, {0, 100, 400, 200}},
        {"panned", {100, 50}, {400, 400}, 2, {30, -40}, 1, {130, 110, 200, 100}},
        {"no picture", {}, {400, 400}, 1, {30, 40}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(imageRect(c.image, c.view, c.zoom, c.pan, c.aspect), c.expected);
    }
    // Fitted, the width decides: 800 / 4000 is 0.2. The aspect does not enter the scale, and
    // without a picture the result is 1 whatever the zoom.
    EXPECT_DOUBLE_EQ(effectiveScale({4000, 2000}, {800, 800}, 0, QSizeF(0, 0), 1), 0.2);
    EXPECT_DOUBLE_EQ(effectiveScale({100, 50}, {400, 400}, 1, QSizeF(0, 0), 2), 1);
    EXPECT_DOUBLE_EQ(effectiveScale({}, {800, 800}, 3, {}, 1), 1);
}

TEST(CanvasGeometry, ProbeCountsStoredPixelsInsideTheRectangleOnly)
{
    const QRectF rect(0, 150, 400, 100);  // 100 × 50 pixels at aspect 2
    const QSize image(100, 50);
    struct Case {
        QPointF point;
        std::optional<QPoint> expected;
    };
    // A stored pixel covers 4 × 2 points, so x 3.9 is still column 0 and x 4 is column 1. The left
    // and top edges belong to the picture, the right and bottom ones do not. Just outside, -0.1
    // must not be truncated to column 0.
    const Case cases[] = {
        {{0, 150}, QPoint(0, 0)},
        {{1, 151}, QPoint(0, 0)},
        {{3.9, 151}, QPoint(0, 0)},
        {{4, 152}, QPoint(1, 1)},
        {{399.9, 249.9}, QPoint(99, 49)},
        {{400, 200}, std::nullopt},
        {{200, 250}, std::nullopt},
        {{-0.1, 200}, std::nullopt},
        {{200, 149.9}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelAt(c.point, rect, image), c.expected) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(pixelAt({10, 10}, {}, image), std::nullopt);
}

TEST(CanvasGeometry, WheelNotchesCountTenTimesATrackpadDelta)
{
    // Steps compound: 1.0015 to the tenth power is about 1.0151. A negative step gives the
    // reciprocal, so turning back undoes the zoom.
    EXPECT_NEAR(wheelFactor(1, false), 1.0151, 1e-4);
    EXPECT_NEAR(wheelFactor(1, true), 1.0015, 1e-9);
    EXPECT_NEAR(wheelFactor(-1, false), 1 / 1.0151, 1e-4);
    EXPECT_DOUBLE_EQ(wheelFactor(0, false), 1);
}

TEST(CanvasGeometry, WheelZoomKeepsThePointedPixelAndItsLimits)
{
    const QSize image(400, 200);
    const QSizeF view(800, 600);
    struct Case {
        double zoom;
        QSizeF pan;
        QPointF pointer;
        double factor;
        double expectedZoom;
    };
    // The first case starts fitted, at min(800 / 400, 600 / 200) = 2, and 2 × 1.5 is 3. The last
    // two would reach 120 and 0.03 and stop at the limits 64 and 0.05.
    const Case cases[] = {
        {0, QSizeF(0, 0), {123, 321}, 1.5, 3},
        {2, {40, -20}, {700, 100}, 0.5, 1},
        {60, QSizeF(0, 0), {400, 300}, 2, 64},
        {0.06, QSizeF(0, 0), {400, 300}, 0.5, 0.05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedZoom);
        const ZoomAndPan next = wheelZoom(image, view, c.zoom, c.pan, 1, c.pointer, c.factor);
        EXPECT_DOUBLE_EQ(next.zoom, c.expectedZoom);
        const QRectF before = imageRect(image, view, c.zoom, c.pan, 1);
        const QRectF after = imageRect(image, view, next.zoom, next.pan, 1);
        // The same share of the picture lies under the pointer.
        EXPECT_NEAR((c.pointer.x() - after.left()) / after.width(), (c.pointer.x() - before.left()) / before.width(),
                    1e-9);
        EXPECT_NEAR((c.pointer.y() - after.top()) / after.height(), (c.pointer.y() - before.top()) / before.height(),
                    1e-9);
    }
    // The pinch amount is added to 1: 0.2 × 1.5 is 0.3. The same limits hold for 50 × 2 and 0.1 ×
    // 0.1.
    EXPECT_NEAR(pinchZoom(0.2, 0.5), 0.3, 1e-12);
    EXPECT_DOUBLE_EQ(pinchZoom(50, 1), 64);
    EXPECT_DOUBLE_EQ(pinchZoom(0.1, -0.9), 0.05);
}

} // namespace
} // namespace tarnwick
