/*
 * Renders the dimming view and the outline bands off screen and checks single pixels for alpha and
 * colour. The view takes an optional hole in its own coordinates and draws the outline around it,
 * while a band is told which side of the region it is on.
 */
#include "ui/recorder/DimView.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

QImage painted(QWidget& view, QSize size)
{
    view.resize(size);
    // Grabbing paints the widget without showing it. ARGB32 holds colours not multiplied by alpha,
    // so a red value can be read apart from how transparent the pixel is.
    return view.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(RegionDimmerPaintTest, TheScreenIsDimmedButForAClearHoleWithItsOutlineJustOutside)
{
    DimView view(QRectF(100, 50, 200, 100));
    const QImage image = painted(view, QSize(400, 300));
    const auto alpha = [&](int x, int y) { return qAlpha(image.pixel(x, y)); };
    // Black at 15 % outside.
    EXPECT_NEAR(alpha(10, 10), 38, 2);
    EXPECT_EQ(qRed(image.pixel(10, 10)), 0);
    EXPECT_NEAR(alpha(350, 250), 38, 2);
    // Clear inside, up to its edges.
    EXPECT_EQ(alpha(150, 100), 0);
    EXPECT_EQ(alpha(100, 50), 0);
    // The hole covers x from 100 to 299 and y from 50 to 149, so this is its last pixel; the
    // outline begins at 300 and 150.
    EXPECT_EQ(alpha(299, 149), 0);
    // The outline is the one pixel just outside each edge, lighter than the dim.
    for (const QPoint at : {QPoint(150, 49), QPoint(150, 150), QPoint(99, 100), QPoint(300, 100)}) {
        EXPECT_GT(qRed(image.pixel(at)), 0) << at.x() << "," << at.y();
        EXPECT_GT(alpha(at.x(), at.y()), 38) << at.x() << "," << at.y();
    }
    // And no wider.
    for (const QPoint at : {QPoint(150, 47), QPoint(150, 152), QPoint(97, 100), QPoint(302, 100)})
        EXPECT_EQ(qRed(image.pixel(at)), 0) << at.x() << "," << at.y();
}

TEST(RegionDimmerPaintTest, AScreenWithoutHoleIsDimmedWhole)
{
    // A view is given no hole when the region has no part on its screen.
    DimView view(std::nullopt);
    const QImage image = painted(view, QSize(200, 100));
    for (const QPoint at : {QPoint(0, 0), QPoint(100, 50), QPoint(199, 99)}) {
        EXPECT_NEAR(qAlpha(image.pixel(at)), 38, 2);
        EXPECT_EQ(qRed(image.pixel(at)), 0);
    }
}

TEST(RegionDimmerPaintTest, ABandsLightLineFacesTheRegion)
{
    const struct {
        OutlineBand::Side side;
        QSize size;
        QPoint light, dark;
    } cases[] = {
        {OutlineBand::Side::top, {100, 2}, {50, 1}, {50, 0}},
        {OutlineBand::Side::bottom, {100, 2}, {50, 0}, {50, 1}},
        {OutlineBand::Side::left, {2, 100}, {1, 50}, {0, 50}},
        {OutlineBand::Side::right, {2, 100}, {0, 50}, {1, 50}},
    };
    // The light line is the one nearest the region: the top band lies above it, so its lower row,
    // y = 1, is white and y = 0 black. qRgb sets alpha to 255, so the comparison also requires the
    // bands to be opaque.
    for (const auto& one : cases) {
        OutlineBand band(one.side);
        const QImage image = painted(band, one.size);
        EXPECT_EQ(image.pixel(one.light), qRgb(255, 255, 255)) << int(one.side);
        EXPECT_EQ(image.pixel(one.dark), qRgb(0, 0, 0)) << int(one.side);
    }
}

} // namespace
} // namespace tarnwick
