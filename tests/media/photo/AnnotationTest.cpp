/*
 * Checks the annotation model without drawing: the drawing tools and their words, equality of
 * marks, and whether a point hits a mark. Hit testing builds on the distance from a point to a
 * segment, which is checked by itself first. The hit rules differ by kind: strokes and shapes use
 * the segment between their points, pens use their points alone, and text uses a box estimated
 * from its size and number of characters.
 */
#include "media/photo/Annotation.h"

#include "media/photo/AnnotationRenderer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// Every call gives a new id, so marks made by two calls are never equal; tests of equality copy
// one mark instead. The colour keeps its default.
Annotation mark(DrawTool tool, std::vector<PhotoPoint> points, double width, QString text = {})
{
    Annotation annotation;
    annotation.id = QUuid::createUuid();
    annotation.tool = tool;
    annotation.points = std::move(points);
    annotation.width = width;
    annotation.text = std::move(text);
    return annotation;
}

TEST(AnnotationTest, ToolsAreBuiltFromTheirWordsAndNameThemselves)
{
    const struct {
        DrawTool tool;
        const char* word;
        const char* title;
        bool shape;
    } table[] = {
        {DrawTool::pen, "pen", "Draw", false},          {DrawTool::line, "line", "Line", true},
        {DrawTool::arrow, "arrow", "Arrow", true},      {DrawTool::rect, "rect", "Rectangle", true},
        {DrawTool::ellipse, "ellipse", "Ellipse", true}, {DrawTool::text, "text", "Text", false},
        {DrawTool::eraser, "eraser", "Erase", false},
    };
    // A tool added without a row here fails at once, before the loop pairs the rows with the tools
    // by position.
    ASSERT_EQ(DrawTool::allCases.size(), std::size(table));
    for (size_t index = 0; index < std::size(table); ++index) {
        const auto& row = table[index];
        EXPECT_EQ(DrawTool(DrawTool::allCases[index]), row.tool);
        EXPECT_EQ(row.tool.id(), QString::fromLatin1(row.word));
        EXPECT_EQ(DrawTool::fromRawValue(QString::fromLatin1(row.word)), row.tool);
        EXPECT_EQ(row.tool.title(), QString::fromLatin1(row.title));
        EXPECT_EQ(row.tool.isShape(), row.shape) << row.word;
    }
    // The stored words must match exactly: other case, a leading space or a longer word gives no
    // tool rather than a near guess.
    for (const char* near : {"Eraser", "ERASER", " pen", "rectangle"})
        EXPECT_FALSE(DrawTool::fromRawValue(QString::fromLatin1(near)).has_value()) << near;
}

TEST(AnnotationTest, AnnotationsDifferByIdAndByAnyPoint)
{
    const Annotation first = mark(DrawTool::pen, {{1, 2}, {3, 4}}, 3);
    Annotation second = first;
    EXPECT_EQ(first, second);
    // Points compare without tolerance, so even a move of 0.0001 makes a different mark.
    second.points[1].y = 4.0001;
    EXPECT_NE(first, second);
    second = first;
    second.id = QUuid::createUuid();
    EXPECT_NE(first, second);
    second = first;
    second.colorHex = 0x010000;
    EXPECT_NE(first, second);
}

TEST(AnnotationTest, DistanceIsToTheClosedSegment)
{
    // Beyond an end the distance is to that end: (-3, 4) is 3 before and 4 above the start, hence
    // 5. A segment whose ends coincide is treated as a point, so there is no division by its zero
    // length to worry about in the fourth row.
    const struct {
        double x, y, fromX, fromY, toX, toY, distance;
    } table[] = {
        {5, 4, 0, 0, 10, 0, 4},   {-3, 4, 0, 0, 10, 0, 5}, {13, 4, 0, 0, 10, 0, 5},
        {3, 4, 0, 0, 0, 0, 5},    {0, 0, 0, 0, 10, 10, 0}, {0, 10, 0, 0, 10, 10, std::sqrt(50.0)},
    };
    for (const auto& row : table)
        EXPECT_NEAR(AnnotationRenderer::distance(row.x, row.y, row.fromX, row.fromY, row.toX, row.toY), row.distance,
                    1e-12)
            << row.x << "," << row.y;
}

TEST(AnnotationTest, HitsFollowEachKindOfMark)
{
    const Annotation line = mark(DrawTool::line, {{0, 0}, {100, 0}}, 4);
    const Annotation rect = mark(DrawTool::rect, {{80, 60}, {20, 10}}, 2);
    const Annotation ellipse = mark(DrawTool::ellipse, {{20, 10}, {80, 60}}, 2);
    const Annotation lonelyArrow = mark(DrawTool::arrow, {{40, 40}}, 2);
    const Annotation pen = mark(DrawTool::pen, {{0, 0}, {50, 0}, {100, 0}}, 1);
    const Annotation text = mark(DrawTool::text, {{10, 50}}, 4, u"Hi"_s);
    const Annotation empty = mark(DrawTool::text, {{10, 50}}, 4);
    const Annotation accented = mark(DrawTool::text, {{10, 50}}, 4, u"e\u0301e\u0301"_s);
    // The rows hold references to the marks above, which must therefore be named variables that
    // outlive the table.
    const struct {
        const char* name;
        const Annotation& annotation;
        double x, y, tolerance;
        bool hit;
    } table[] = {
        {"7 px from a width-4 stroke at tolerance 1", line, 50, 7, 1, true},
        {"9 px from a width-4 stroke at tolerance 1", line, 50, 9, 1, false},
        {"past the end of the line", line, 109, 0, 1, false},
        {"a larger tolerance wins", line, 50, 11, 12, true},
        {"rectangle near its centre", rect, 51, 36, 1, true},
        {"rectangle at the middle of its top side", rect, 50, 10, 1, false},
        {"ellipse along its diagonal", ellipse, 30, 18, 1, true},
        {"ellipse at its top", ellipse, 50, 10, 1, false},
        {"one-point arrow near its point", lonelyArrow, 43, 40, 1, true},
        {"one-point arrow away from it", lonelyArrow, 45, 40, 1, false},
        {"pen between its points", pen, 25, 0, 1, false},
        {"pen near a point", pen, 50, 1.5, 1, true},
        {"text inside its box", text, 20, 45, 1, true},
        {"text above its box", text, 20, 33, 1, false},
        {"text right of its two characters", text, 27, 50, 1, false},
        {"empty text one character wide", empty, 21, 50, 1, true},
        {"empty text beyond one character", empty, 23, 50, 1, false},
        {"characters counted as perceived", accented, 25, 50, 1, true},
        {"characters counted as perceived, beyond", accented, 27, 50, 1, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(row.annotation.hits(row.x, row.y, row.tolerance), row.hit) << row.name;
    // Without points there is nothing to measure from, so not even a tolerance of 100 at the
    // origin gives a hit.
    EXPECT_FALSE(mark(DrawTool::text, {}, 4, u"x"_s).hits(0, 0, 100));
    EXPECT_FALSE(mark(DrawTool::pen, {}, 4).hits(0, 0, 100));
}

} // namespace
} // namespace tarnwick
