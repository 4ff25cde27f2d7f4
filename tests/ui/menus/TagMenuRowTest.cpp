/*
 * Checks the tags row of a menu in two parts: the geometry that maps a point to a colour circle or
 * the clear cross, and the painting of check marks, the hover ring and the cross. Geometry is
 * tested with plain points. Painting is tested by drawing the row into a white image and counting
 * pixels around the places that the same geometry gives, so the pixel helpers depend on the
 * geometry being right.
 */
#include "core/theme/ThemeFixture.h"
#include "core/theme/ThemeRoles.h"
#include "ui/menus/TagCircles.h"
#include "ui/menus/TagMenuRow.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

// `target` is the index of the circle that is hit, with 4 for the cross, or empty for a miss.
struct HitCase {
    QPointF point;
    std::optional<int> target;
    const char* what;
};

TEST(TagCirclesTest, HitSquaresAreTheCirclesGrownByFourPoints)
{
    // Circles are 18 points wide with centres 30 apart. The first spans x 20 to 38, so its square
    // spans 16 to 42 and the next begins at 46, leaving a gap of 4. The left and top edges belong
    // to the square, the right edge does not: the cross's square spans 136 to 162, and 162 misses.
    const HitCase cases[] = {
        {{29, 15}, 0, "the middle of the red circle"},
        {{17, 15}, 0, "3 points left of its edge"},
        {{16, 15}, 0, "the left edge of its hit square"},
        {{15.9, 15}, std::nullopt, "just outside"},
        {{29, 2}, 0, "the top edge of its hit square"},
        {{29, 1.9}, std::nullopt, "just above"},
        {{41.9, 15}, 0, "the last point of the first square"},
        {{43, 15}, std::nullopt, "the gap between two squares"},
        {{46, 15}, 1, "the next square"},
        {{149, 15}, 4, "the clear cross"},
        {{162, 15}, std::nullopt, "right of the cross"},
    };
    for (const HitCase& c : cases)
        EXPECT_EQ(TagCircles::tagCircleIndex(5, c.point, 30), c.target) << c.what;
    EXPECT_EQ(TagCircles::tagCircleIndex(4, {149, 15}, 30), std::nullopt) << "only the targets counted";
    EXPECT_EQ(TagCircles::target(4, 30), QRectF(140, 6, 18, 18));
    // In a row 90 high the centre line is at y 45 instead of 15.
    EXPECT_EQ(TagCircles::tagCircleIndex(5, {29, 45}, 90), 0) << "centred in a taller row";
}

class TagMenuRowTest : public test::CurrentThemeTest {
protected:
    TagMenuRowTest()
    {
        // Fixes the theme and the light mode, so the pixel thresholds below do not depend on an
        // earlier test.
        use(plainTheme());
        Theme::setDark(false);
    }

    static QImage row(const QSet<QString>& active, std::optional<int> hover)
    {
        QImage image(178, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        TagMenuRow::paint(painter, QPointF(0, 0), active, hover);
        return image;
    }

    // White pixels inside circle i (on a white row): its check mark.
    static int whiteIn(const QImage& image, int target)
    {
        // Pixels are measured from their centres, hence the 0.5. The circle's radius is 9, and
        // stopping at 7 keeps its blended edge and the white row outside it from being counted.
        const QPointF middle = TagCircles::target(target, 30).center();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += std::hypot(x + 0.5 - middle.x(), y + 0.5 - middle.y()) < 7 && qGray(image.pixel(x, y)) > 240;
        return count;
    }

    // Lit pixels in the ring between circle i and its hit square.
    static int ringAround(const QImage& image, int target)
    {
        const QRectF square = TagCircles::target(target, 30);
        const QPointF middle = square.center();
        int count = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double distance = std::hypot(x + 0.5 - middle.x(), y + 0.5 - middle.y());
                // Between the circle's edge at 9 and the side of its hit square at 13, with a
                // margin on both sides so that the blended edge of the circle does not count.
                if (distance > 10.5 && distance < 12.5)
                    count += qGray(image.pixel(x, y)) < 200;
            }
        }
        return count;
    }
};

TEST_F(TagMenuRowTest, ChecksOnlyTheExactNamesOfTheFourColours)
{
    // Gray is a name outside the four colours and must leave every circle as it is; index 2 was
    // not asked for and stays unchecked.
    const QImage image = row({QStringLiteral("Red"), QStringLiteral("Gray"), QStringLiteral("blue"),
                              QStringLiteral("Green")},
                             std::nullopt);
    EXPECT_GT(whiteIn(image, 0), 5);
    EXPECT_EQ(whiteIn(image, 1), 0) << "lower-case blue is not the colour Blue";
    EXPECT_EQ(whiteIn(image, 2), 0);
    EXPECT_GT(whiteIn(image, 3), 5);
    // Two points in from the left edge of the red circle, well away from its middle where the mark
    // is drawn.
    const QColor red = image.pixelColor(20 + 2, 15);
    EXPECT_EQ(red.rgb(), TagMenuRow::fill(0).rgb()) << "fixed fills, whatever the theme";
}

TEST_F(TagMenuRowTest, TheRingFollowsTheHoveredColourAndTheCrossBrightens)
{
    const QImage none = row({}, std::nullopt);
    const QImage second = row({}, 1);
    const QImage cross = row({}, 4);
    // Only the four colours are examined; hovering the cross must not give any of them a ring.
    for (int target = 0; target < 4; ++target) {
        EXPECT_EQ(ringAround(none, target), 0) << target;
        EXPECT_EQ(ringAround(cross, target), 0) << target;
    }
    EXPECT_GT(ringAround(second, 1), 20);
    EXPECT_EQ(ringAround(second, 0), 0);

    const auto crossInk = [](const QImage& image) {
        // The darkest pixel of the cross on the white row.
        int strongest = 0;
        const QRect square = TagCircles::target(4, 30).toRect();
        // The bounds are inclusive because QRect's right() and bottom() name the last pixel
        // inside, here 157 and 23.
        for (int y = square.top(); y <= square.bottom(); ++y)
            for (int x = square.left(); x <= square.right(); ++x)
                strongest = std::max(strongest, 255 - qGray(image.pixel(x, y)));
        return strongest;
    };
    EXPECT_GT(crossInk(cross), crossInk(none) + 20) << "0.95 against 0.55";
    // An active tag alone does not brighten the cross; hovering does.
    EXPECT_EQ(crossInk(row({QStringLiteral("Red")}, std::nullopt)), crossInk(none));
}

} // namespace
} // namespace tarnwick
