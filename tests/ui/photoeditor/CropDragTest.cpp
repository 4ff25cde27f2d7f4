/*
 * Checks the arithmetic of crop drags without any widget. A table gives the crop at the start, the
 * grip, the distance dragged and an optional ratio, and each row is compared with the crop
 * expected from that start.
 */
#include "ui/photoeditor/CropDrag.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarnwick {
namespace {

using CropDrag::Grip;

TEST(CropDragTest, EachDragFollowsTheRuleFromItsStart)
{
    // The picture fills 400 × 200 points at (50, 20).
    const QRectF frame(50, 20, 400, 200);
    struct Case {
        std::string name;
        PhotoRect start;
        Grip grip;
        QPointF translation;
        std::optional<double> ratio;
        PhotoRect expected;
    };
    // Distances are in points and crops in fractions of the picture: 40 of 400 across is 0.1, and
    // -20 of 200 down is -0.1. A ratio is width over height of those fractions. With 2.0 the least
    // width of 0.05 therefore gives a height of 0.025, less than a free drag allows.
    const std::vector<Case> cases{
        {"a move far left stops at 0", {0.3, 0.2, 0.4, 0.5}, Grip::move, {-1000, 0}, {}, {0, 0.2, 0.4, 0.5}},
        {"a move far right stops at 1 - width", {0.3, 0.2, 0.4, 0.5}, Grip::move, {1000, 1000}, {},
         {0.6, 0.5, 0.4, 0.5}},
        {"a move within the picture", {0.3, 0.2, 0.4, 0.5}, Grip::move, {40, -20}, {}, {0.4, 0.1, 0.4, 0.5}},
        {"corner 0 past corner 3 leaves 0.05", {0.25, 0.25, 0.5, 0.5}, Grip::topLeft, {400, 200}, {},
         {0.7, 0.7, 0.05, 0.05}},
        {"corner 3 beyond the picture ends at 1, 1", {0.25, 0.25, 0.5, 0.5}, Grip::bottomRight, {1000, 1000}, {},
         {0.25, 0.25, 0.75, 0.75}},
        {"ratio 1: the width decides", {0.25, 0.25, 0.5, 0.5}, Grip::bottomRight, {40, -150}, 1.0,
         {0.25, 0.25, 0.6, 0.6}},
        {"ratio 0.5: a width of 0.8 is too tall", {0.1, 0.1, 0.5, 0.5}, Grip::bottomLeft, {-120, 0}, 0.5,
         {0.1, 0, 0.5, 1}},
        {"corner 0 locked keeps the bottom right", {0.25, 0.25, 0.5, 0.5}, Grip::topLeft, {40, 300}, 1.0,
         {0.35, 0.35, 0.4, 0.4}},
        {"corner 0 locked, too tall above its corner, starts at y = 0", {0.5, 0.1, 0.4, 0.4}, Grip::topLeft,
         {-160, 0}, 1.0, {0.1, 0, 0.8, 0.8}},
        {"the least width comes before the ratio", {0.25, 0.25, 0.5, 0.5}, Grip::bottomRight, {-400, 0}, 2.0,
         {0.25, 0.25, 0.05, 0.025}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PhotoRect> crop = CropDrag::dragged(c.start, c.grip, c.translation, frame, c.ratio);
        ASSERT_TRUE(crop);
        // Sums such as 0.3 + 0.1 are not exact in binary, hence the tiny tolerance.
        EXPECT_NEAR(crop->x, c.expected.x, 1e-12);
        EXPECT_NEAR(crop->y, c.expected.y, 1e-12);
        EXPECT_NEAR(crop->width, c.expected.width, 1e-12);
        EXPECT_NEAR(crop->height, c.expected.height, 1e-12);
    }
}

TEST(CropDragTest, APictureWithoutWidthTakesNoDrag)
{
    // Points become fractions by dividing by the frame's size, so a width of 0 has no answer and
    // the result is empty.
    EXPECT_FALSE(CropDrag::dragged({0, 0, 1, 1}, Grip::move, {10, 10}, QRectF(0, 0, 0, 100), std::nullopt));
}

} // namespace
} // namespace tarnwick
