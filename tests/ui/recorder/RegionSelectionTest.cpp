#include "ui/recorder/RegionSelection.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

TEST(RegionSelectorGeometryTest, ADragGivesTheSameRectangleWhicheverWayItRan)
{
    const QRectF expected(100, 50, 16, 16);
    const struct {
        QPointF start, current;
    } drags[] = {
        {{100, 50}, {116, 66}},
        {{116, 66}, {100, 50}},
        {{116, 50}, {100, 66}},
        {{100, 66}, {116, 50}},
    };
    for (const auto& drag : drags)
        EXPECT_EQ(RegionSelection::between(drag.start, drag.current), expected)
            << drag.start.x() << "," << drag.start.y() << " → " << drag.current.x() << "," << drag.current.y();
}

TEST(RegionSelectorGeometryTest, OnlyRegionsOfSixteenOnBothSidesAreChosen)
{
    const struct {
        QSizeF size;
        bool chosen, drawn;
    } cases[] = {
        {{16, 16}, true, true},
        {{15, 300}, false, true},
        {{300, 15}, false, true},
        {{15.99, 16}, false, true},
        {{0, 0}, false, false},
        {{1, 200}, false, false},
        {{200, 1}, false, false},
        {{1.01, 1.01}, false, true},
        {{640, 360}, true, true},
    };
    for (const auto& one : cases) {
        const QRectF rect(QPointF(10, 10), one.size);
        EXPECT_EQ(RegionSelection::chooses(rect), one.chosen) << one.size.width() << " × " << one.size.height();
        EXPECT_EQ(RegionSelection::isDrawn(rect), one.drawn) << one.size.width() << " × " << one.size.height();
    }
}

TEST(RegionSelectorGeometryTest, TheSizeLabelTruncatesTheSides)
{
    EXPECT_EQ(RegionSelection::sizeText(QRectF(0, 0, 100.9, 50.2)), QStringLiteral("100 × 50"));
    EXPECT_EQ(RegionSelection::sizeText(QRectF(3, 4, 640, 360)), QStringLiteral("640 × 360"));
    EXPECT_EQ(RegionSelection::sizeText(QRectF(3, 4, 16.999, 16)), QStringLiteral("16 × 16"));
}

TEST(RegionSelectorGeometryTest, TheLabelGoesAboveBelowOrTwoFromTheBottom)
{
    // A view 900 high and a label text 14 high.
    const struct {
        QRectF rect;
        QPointF origin;
    } cases[] = {
        // Room above: 6 above the top edge.
        {{40, 300, 200, 100}, {40, 280}},
        // Exactly no room above (the label would reach the view's top).
        {{40, 20, 200, 100}, {40, 126}},
        // Touching the top: below, 6 under the bottom edge.
        {{40, 0, 200, 100}, {40, 106}},
        // Touching top and bottom: 2 from the view's bottom.
        {{40, 0, 200, 900}, {40, 884}},
        // Near the bottom but not touching: still clamped above the bottom.
        {{40, 0, 200, 885}, {40, 884}},
    };
    for (const auto& one : cases)
        EXPECT_EQ(RegionSelection::labelOrigin(one.rect, 900, 14), one.origin)
            << one.rect.y() << " + " << one.rect.height();
}

} // namespace
} // namespace tarnwick
