/*
 * Checks the geometry for dimming the screens around a region, on plain rectangles and without a
 * window. One half cuts the region by a screen and shifts the part into that screen's coordinates;
 * the other lays four bands around the region as its outline.
 */
#include "ui/recorder/DimGeometry.h"

#include <QRegion>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The second screen starts at x = 1440, so it shows whether the shift is made, and it is 100
// shorter, so a region across both is cut differently on each.
const QRectF firstScreen(0, 0, 1440, 900);
const QRectF secondScreen(1440, 0, 1280, 800);

TEST(RegionDimmerGeometryTest, EachScreenHolesTheRegionsPartInItsOwnCoordinates)
{
    const struct {
        const char* what;
        QRectF region;
        std::optional<QRectF> first, second;
    } cases[] = {
        {"on the first screen", {100, 100, 400, 300}, QRectF(100, 100, 400, 300), std::nullopt},
        {"on the second screen", {1540, 100, 400, 300}, std::nullopt, QRectF(100, 100, 400, 300)},
        {"across both", {1240, 500, 400, 400}, QRectF(1240, 500, 200, 400), QRectF(0, 500, 200, 300)},
        {"on no screen", {3000, 1000, 100, 100}, std::nullopt, std::nullopt},
        {"touching the first's edge only", {1440, 820, 100, 100}, std::nullopt, std::nullopt},
        {"touching the second's bottom only", {1500, 800, 100, 100}, std::nullopt, std::nullopt},
        {"a whole screen", {0, 0, 1440, 900}, QRectF(0, 0, 1440, 900), std::nullopt},
    };
    // Across both, 1240 to 1640 splits at 1440 into 200 and 200; the second part starts at 0 and
    // ends at the screen's bottom, 800 - 500 = 300 high. A shared edge has no area and gives
    // nullopt, not an empty rectangle.
    for (const auto& one : cases) {
        EXPECT_EQ(DimGeometry::hole(one.region, firstScreen), one.first) << one.what;
        EXPECT_EQ(DimGeometry::hole(one.region, secondScreen), one.second) << one.what;
    }
}

TEST(RegionDimmerGeometryTest, TheOutlineBandsLieJustOutsideTheRegionAndMeetAtTheCorners)
{
    const QRect region(100, 50, 400, 300);
    // The top and bottom bands take the corners, hence 400 + 2 × 2 = 404 wide, while the side
    // bands keep the region's height of 300. This way no two bands overlap.
    const std::array<QRect, 4> bands = DimGeometry::outlineBands(region, 2);
    EXPECT_EQ(bands[0], QRect(98, 48, 404, 2)) << "top";
    EXPECT_EQ(bands[1], QRect(98, 350, 404, 2)) << "bottom";
    EXPECT_EQ(bands[2], QRect(98, 50, 2, 300)) << "left";
    EXPECT_EQ(bands[3], QRect(500, 50, 2, 300)) << "right";
    QRegion covered;
    for (const QRect& band : bands) {
        EXPECT_FALSE(band.intersects(region)) << "no band covers the region";
        covered += band;
    }
    EXPECT_EQ(covered, QRegion(region.adjusted(-2, -2, 2, 2)) - QRegion(region)) << "a closed ring";
}

} // namespace
} // namespace tarnwick
