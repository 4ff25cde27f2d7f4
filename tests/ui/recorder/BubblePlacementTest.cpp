/*
 * Checks the arithmetic that places a 170 × 170 bubble, with areas and screens given as plain
 * rectangles, so no window is opened. One table covers the starting frame inside an area, the
 * other the waiting frame outside it, which is nullopt when no screen can hold it.
 */
#include "ui/recorder/BubblePlacement.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(CameraBubblePlacementTest, TheBubbleStartsFortyInsideTheBottomRightCorner)
{
    // In the first row 1440 - 40 - 170 = 1230 and 900 - 40 - 170 = 690.
    const struct {
        QRectF area;
        QRect frame;
    } cases[] = {
        {{0, 0, 1440, 900}, {1230, 690, 170, 170}},
        {{1540, 100, 640, 360}, {1970, 250, 170, 170}},
        // Below 210 × 210 it passes the area's left and top edges all the same.
        {{100, 100, 150, 150}, {40, 40, 170, 170}},
        {{100, 100, 300, 100}, {190, -10, 170, 170}},
    };
    for (const auto& one : cases)
        EXPECT_EQ(BubblePlacement::startFrame(one.area), one.frame) << one.area.width() << " × " << one.area.height();
}

TEST(CameraBubblePlacementTest, WhileRecordingItWaitsJustOutsideTheAreaWhereAScreenHasRoom)
{
    const QList<QRect> screens{QRect(0, 0, 1440, 900), QRect(1440, 0, 1280, 800)};
    // The right is tried first, 8 away and level with the area's bottom: 500 + 8 = 508, 400 - 170
    // = 230. A frame must lie whole on one screen; in the third row 1408 to 1578 would straddle
    // the edge at 1440, so it goes below.
    const struct {
        const char* what;
        QRectF area;
        std::optional<QRect> frame;
    } cases[] = {
        {"right of the area", {100, 100, 400, 300}, QRect(508, 230, 170, 170)},
        {"right of it, on the next screen", {1200, 100, 240, 300}, QRect(1448, 230, 170, 170)},
        {"below it, with no screen whole to its right", {1000, 200, 400, 300}, QRect(1230, 508, 170, 170)},
        {"past the corner, beside and below run off the top and left", {0, 0, 100, 100}, QRect(108, 108, 170, 170)},
        {"a whole screen, the next too short", {0, 0, 1440, 900}, std::nullopt},
        {"a whole second screen", {1440, 0, 1280, 800}, std::nullopt},
        {"in the first screen's bottom right corner", {1000, 600, 440, 300}, std::nullopt},
    };
    for (const auto& one : cases) {
        const std::optional<QRect> frame = BubblePlacement::outsideFrame(one.area, screens);
        EXPECT_EQ(frame, one.frame) << one.what;
        if (frame) {
            EXPECT_FALSE(frame->intersects(one.area.toAlignedRect())) << one.what;
        }
    }
}

} // namespace
} // namespace tarnwick
