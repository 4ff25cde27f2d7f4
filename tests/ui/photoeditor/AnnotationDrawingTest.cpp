/*
 * Draws single annotations onto a small white image and checks chosen pixels for ink. A test
 * builds a mark in picture coordinates, renders it at a scale with a fixed offset, and then looks
 * at places worked out by hand or compares two whole images. A picture point p lands at (10 + p.x
 * × scale, 20 + p.y × scale).
 */
#include "ui/photoeditor/AnnotationDrawing.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

// Marks are always black, because ink is recognised by its darkness on white.
Annotation mark(DrawTool tool, std::vector<PhotoPoint> points, double width, QString text = {})
{
    Annotation annotation;
    annotation.tool = tool;
    annotation.points = std::move(points);
    annotation.colorHex = 0x000000;
    annotation.width = width;
    annotation.text = std::move(text);
    return annotation;
}

// The mark drawn on white at `scale` with the picture at (10, 20).
QImage drawn(const Annotation& annotation, double scale, QSize size = {200, 200})
{
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    drawAnnotation(annotation, painter, scale, QPointF(10, 20));
    return canvas;
}

bool inked(const QImage& image, int x, int y)
{
    // Half brightness is the limit, so faint antialiased edges do not count as ink. The probes
    // stay a few pixels away from the edges for the same reason.
    return image.pixelColor(x, y).red() < 128;
}

int inkedPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += inked(image, x, y) ? 1 : 0;
    return count;
}

TEST(AnnotationDrawingTest, APenOfOnePointIsADotAndOfTwoASegment)
{
    // Width 10 at scale 2: a dot 20 points across around (10 + 40, 20 + 40).
    const QImage dot = drawn(mark(DrawTool::pen, {{20, 20}}, 10), 2);
    EXPECT_TRUE(inked(dot, 50, 60));
    EXPECT_TRUE(inked(dot, 58, 60));
    EXPECT_FALSE(inked(dot, 62, 60));
    const QImage segment = drawn(mark(DrawTool::pen, {{10, 10}, {60, 10}}, 2), 2);
    // The line runs at y = 20 + 10 × 2 = 40 and is 4 points thick, so 46 is well clear of it.
    EXPECT_TRUE(inked(segment, 30 + 50, 40));
    EXPECT_FALSE(inked(segment, 30 + 50, 46));
}

TEST(AnnotationDrawingTest, AReversedRectangleCoversTheSameAreaAndThirdPointsAreIgnored)
{
    EXPECT_EQ(drawn(mark(DrawTool::rect, {{100, 80}, {20, 10}}, 2), 1),
              drawn(mark(DrawTool::rect, {{20, 10}, {100, 80}}, 2), 1));
    // Tools made of two points must give the very same image when a third is present.
    for (const DrawTool tool : {DrawTool::line, DrawTool::arrow, DrawTool::rect, DrawTool::ellipse})
        EXPECT_EQ(drawn(mark(tool, {{20, 10}, {100, 80}, {150, 150}}, 2), 1),
                  drawn(mark(tool, {{20, 10}, {100, 80}}, 2), 1))
            << tool.id().toStdString();
}

TEST(AnnotationDrawingTest, AShortArrowStillGetsAHeadOfTenPointsOnScreen)
{
    // An arrow 4 picture pixels long, 0.5 wide, shown at half size: its
    // head reaches 10 points back from the tip at (10 + 52, 20 + 50).
    const QImage arrow = drawn(mark(DrawTool::arrow, {{100, 100}, {104, 100}}, 0.5), 0.5);
    // The shaft covers only x = 60 to 62, so ink at 54 can come from the head alone.
    EXPECT_TRUE(inked(arrow, 62 - 8, 70));
    EXPECT_FALSE(inked(arrow, 62 - 12, 70));
}

TEST(AnnotationDrawingTest, AnEmptyTextDrawsNothingAndASmallOneIsSixPointsAtHalfSize)
{
    EXPECT_EQ(inkedPixels(drawn(mark(DrawTool::text, {{20, 100}}, 2, {}), 0.5)), 0);
    EXPECT_EQ(inkedPixels(drawn(mark(DrawTool::eraser, {{20, 100}, {40, 120}}, 2), 1)), 0);
    // 12 picture pixels high at half size: the glyphs stand within 6 points
    // above the baseline at y = 20 + 50.
    const QImage text = drawn(mark(DrawTool::text, {{20, 100}}, 2, QStringLiteral("HHHH")), 0.5);
    // Starts below the last row, so a picture without ink fails the upper bound. The topmost ink
    // has to lie between 64 and 67.
    int top = text.height();
    for (int y = 0; y < text.height(); ++y)
        for (int x = 0; x < text.width(); ++x)
            if (inked(text, x, y))
                top = std::min(top, y);
    EXPECT_GT(inkedPixels(text), 0);
    EXPECT_GE(top, 70 - 6);
    EXPECT_LE(top, 70 - 3);
}

} // namespace
} // namespace tarnwick
