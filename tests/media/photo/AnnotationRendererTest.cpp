/*
 * Draws annotations onto small bitmaps and checks the result pixel by pixel. Each test builds
 * marks, has them painted over a transparent or given background, and then samples single pixels
 * or measures the box around all ink. Expected positions follow from geometry: pixel n covers the
 * span from n to n + 1, so a stroke of width w along a line reaches w / 2 to either side of it.
 * Text is measured with tolerances, since glyph shapes depend on the font.
 */
#include "media/photo/AnnotationRenderer.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

Annotation mark(DrawTool tool, std::vector<PhotoPoint> points, double width, std::uint32_t colour = 0xFF0000,
                QString text = {})
{
    Annotation annotation;
    annotation.id = QUuid::createUuid();
    annotation.tool = tool;
    annotation.points = std::move(points);
    annotation.width = width;
    annotation.colorHex = colour;
    annotation.text = std::move(text);
    return annotation;
}

QImage canvas()
{
    // Starting from full transparency lets the alpha channel alone tell where something was drawn.
    QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The bitmap comes in by value, and painting detaches it from the caller's copy, so a test can
// compare the result with its untouched background.
QImage drawn(const std::vector<Annotation>& annotations, QImage image = canvas())
{
    QPainter painter(&image);
    AnnotationRenderer::draw(annotations, painter);
    // The painter must let go of the bitmap before the return moves it out from under it.
    painter.end();
    return image;
}

// More than half opaque counts as painted, so the faint rim of an antialiased edge does not.
bool painted(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 128;
}

// The pixels that are not fully transparent.
QRect ink(const QImage& image)
{
    // Starts as a null rectangle, which a union ignores; a bitmap without ink therefore gives an
    // empty result. Unlike painted, even the faintest pixel counts here.
    QRect area;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) > 0)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}

TEST(AnnotationRendererTest, NothingToDrawLeavesTheBitmapAsItWas)
{
    QImage background = canvas();
    background.fill(QColor(10, 20, 30));
    EXPECT_EQ(drawn({}, background), background);
    // Line, arrow, rectangle and ellipse need two points, a pen needs one, and text needs both a
    // point and some characters. Marks short of that are skipped without touching a pixel.
    const std::vector<Annotation> nothing{
        mark(DrawTool::line, {{10, 10}}, 4),  mark(DrawTool::arrow, {{10, 10}}, 4),
        mark(DrawTool::rect, {{10, 10}}, 4),  mark(DrawTool::ellipse, {{10, 10}}, 4),
        mark(DrawTool::pen, {}, 4),           mark(DrawTool::text, {{10, 50}}, 4),
        mark(DrawTool::text, {}, 4, 0xFF0000, u"lost"_s),
    };
    EXPECT_EQ(drawn(nothing, background), background);
}

TEST(AnnotationRendererTest, APenDotIsACircleOfTheWidth)
{
    const QImage image = drawn({mark(DrawTool::pen, {{50, 50}}, 6)});
    // Radius 3 around 50 spans 47 to 53, which is the six pixels 47 to 52 in both directions.
    EXPECT_EQ(ink(image), QRect(47, 47, 6, 6));
    EXPECT_EQ(image.pixel(50, 50), qRgb(255, 0, 0));
    // A circle, not a square: the corners of its box stay empty.
    EXPECT_FALSE(painted(image, 47, 47));
}

TEST(AnnotationRendererTest, ArrowHeadsGrowWithTheWidth)
{
    // Shaft from (20, 50) to (120, 50); the head's back corners lie at
    // 120 − L cos(π/7) with L = max(10, 4 × width).
    const struct {
        double width;
        int x, y;
        bool painted;
    } table[] = {
        {2, 112, 53, true},  {2, 105, 53, false}, {2, 121, 50, false},
        {5, 105, 53, true},  {5, 100, 54, false}, {5, 103, 58, false},
    };
    for (const auto& row : table) {
        const QImage image = drawn({mark(DrawTool::arrow, {{20, 50}, {120, 50}}, row.width)});
        EXPECT_EQ(painted(image, row.x, row.y), row.painted) << row.width << " at " << row.x << "," << row.y;
        // The axis y = 50 runs between pixel rows 49 and 50, so row y is mirrored by row 99 − y,
        // for example 53 by 46.
        EXPECT_EQ(painted(image, row.x, 99 - row.y), row.painted) << "mirrored " << row.width;
    }
    // For width 5, L is 20 and the corners lie at x = 101.98, 8.7 from the axis. The pixel tested,
    // (102, 57), is just inside the lower one, so the head really is that wide.
    const double back = 120 - 20 * std::cos(std::numbers::pi / 7);
    const QImage wide = drawn({mark(DrawTool::arrow, {{20, 50}, {120, 50}}, 5)});
    EXPECT_TRUE(painted(wide, int(back) + 1, 50 + 7));
}

TEST(AnnotationRendererTest, RectanglesAndEllipsesSpanTheirTwoPointsInAnyOrder)
{
    const QImage rect = drawn({mark(DrawTool::rect, {{80, 60}, {20, 10}}, 2)});
    EXPECT_EQ(rect, drawn({mark(DrawTool::rect, {{20, 10}, {80, 60}}, 2)}));
    // The stroke of width 2 straddles the outline by 1: x runs from 19 to 81, which is 62 pixels,
    // and y from 9 to 61, which is 52. The shape is not filled, as the middle shows.
    EXPECT_EQ(ink(rect), QRect(19, 9, 62, 52));
    for (const QPoint side : {QPoint(20, 35), QPoint(79, 35), QPoint(50, 10), QPoint(50, 59)})
        EXPECT_TRUE(painted(rect, side.x(), side.y())) << side.x() << "," << side.y();
    EXPECT_FALSE(painted(rect, 50, 35));

    const QImage ellipse = drawn({mark(DrawTool::ellipse, {{80, 60}, {20, 10}}, 2)});
    EXPECT_EQ(ink(ellipse), QRect(19, 9, 62, 52));
    EXPECT_TRUE(painted(ellipse, 50, 10));
    EXPECT_FALSE(painted(ellipse, 21, 11));
    EXPECT_FALSE(painted(ellipse, 50, 35));
}

TEST(AnnotationRendererTest, StrokesHaveRoundCapsAndTheirOpaqueColour)
{
    const QImage image = drawn({mark(DrawTool::line, {{20, 50}, {80, 50}}, 10, 0xAA0000FF)});
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 255)) << "the top byte of the colour is ignored";
    // The cap is a half circle of radius 5 around (20, 50), so it ends at x = 15.
    EXPECT_TRUE(painted(image, 16, 50)) << "the cap reaches half the width past the end";
    EXPECT_FALSE(painted(image, 15, 45)) << "a square cap would fill its corner";
    EXPECT_FALSE(painted(image, 14, 50));

    const QImage polyline = drawn({mark(DrawTool::pen, {{20, 20}, {60, 20}, {60, 80}}, 4, 0x00FF00)});
    EXPECT_EQ(polyline.pixel(40, 20), qRgb(0, 255, 0));
    EXPECT_EQ(polyline.pixel(60, 50), qRgb(0, 255, 0));
    // (40, 50) is the midpoint between the last point and the first, where a closing stroke would
    // pass.
    EXPECT_FALSE(painted(polyline, 40, 50)) << "the polyline stays open";
}

TEST(AnnotationRendererTest, LaterMarksLieOverEarlierOnes)
{
    const QImage image =
        drawn({mark(DrawTool::pen, {{50, 50}}, 20, 0xFF0000), mark(DrawTool::pen, {{50, 50}}, 8, 0x0000FF)});
    EXPECT_EQ(image.pixel(50, 50), qRgb(0, 0, 255));
    // Row 57 is about 7.5 from the centre, outside the small dot's radius of 4 but inside the
    // large one's 10, so the lower mark still shows there.
    EXPECT_EQ(image.pixel(50, 57), qRgb(255, 0, 0));
}

TEST(AnnotationRendererTest, TextStandsOnItsBaselineAtFourTimesTheWidthButAtLeastTwelve)
{
    const auto textInk = [](double width) {
        return ink(drawn({mark(DrawTool::text, {{20, 100}}, width, 0x000000, u"H"_s)}));
    };
    // Four times the width gives 4, 8 and 24 here; the first two are raised to 12.
    const QRect smallest = textInk(1);
    const QRect twelve = textInk(2);
    const QRect twentyFour = textInk(6);
    ASSERT_FALSE(twelve.isEmpty());
    EXPECT_EQ(smallest, twelve) << "widths below 3 all draw at 12";
    // A capital H is about three quarters of the size high.
    EXPECT_NEAR(twelve.height(), 9, 2);
    EXPECT_NEAR(twentyFour.height(), 2 * twelve.height(), 2);
    for (const QRect& glyph : {twelve, twentyFour}) {
        EXPECT_NEAR(glyph.bottom(), 99, 1) << "the baseline is the point's y";
        EXPECT_GE(glyph.left(), 20);
        EXPECT_LE(glyph.left(), 24);
    }
}

} // namespace
} // namespace tarnwick
