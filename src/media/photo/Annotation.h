#pragma once

#include "media/photo/PhotoGeometry.h"
#include "platform/RawValues.h"

#include <QString>
#include <QUuid>

#include <array>
#include <cstdint>
#include <vector>

namespace tarnwick {

// The photo editor's markup tools. The eraser removes the marks it touches
// and is never the tool of a stored mark.
class DrawTool : public RawValueMembers<DrawTool> {
public:
    enum Value { pen, line, arrow, rect, ellipse, text, eraser };

    static constexpr std::array<Value, 7> allCases{pen, line, arrow, rect, ellipse, text, eraser};

    constexpr DrawTool(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }
    QString id() const { return rawValue(); }

    // The tool's name as the editor shows it, localised.
    QString title() const;
    // Whether a drag replaces the second point instead of adding points:
    // line, arrow, rectangle and ellipse.
    bool isShape() const;

private:
    Value value_;
};

template <>
struct RawValueTable<DrawTool> {
    static constexpr std::array<RawValue<DrawTool>, 7> entries{{
        {DrawTool::pen, "pen"},
        {DrawTool::line, "line"},
        {DrawTool::arrow, "arrow"},
        {DrawTool::rect, "rect"},
        {DrawTool::ellipse, "ellipse"},
        {DrawTool::text, "text"},
        {DrawTool::eraser, "eraser"},
    }};
};

// One drawn mark in canvas pixels. `points`: every sampled point of a
// free-hand stroke; start and end of a two-point shape (only the first two
// count); the baseline start of a text (only the first counts). `width` is
// the line width, and for text sets the font size. A plain value, equal
// when every field is, the id included.
struct Annotation {
    QUuid id;
    DrawTool tool = DrawTool::pen;
    std::vector<PhotoPoint> points;
    std::uint32_t colorHex = 0;  // 0xRRGGBB, opaque
    double width = 4;
    QString text;

    // Whether the canvas point touches the mark, within `tolerance` pixels
    // or twice the mark's width, whichever is more. Shapes are hit along
    // the segment between their two points (a rectangle's diagonal), text
    // inside a box of its rough extent, strokes near one of their points.
    bool hits(double x, double y, double tolerance) const;

    bool operator==(const Annotation& other) const;
};

} // namespace tarnwick
