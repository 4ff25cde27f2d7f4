/*
 * Measures how near a layout's text comes to each page edge and holds that against the margin the
 * guide asks for. The guide's rules are first turned into one length in the page's unit. All text
 * frames and boxes are then merged into one bounding extent, whose distance to the four sides
 * decides a single pass or fail item.
 */
#include "checks/brand/MarginCheck.h"

#include "checks/brand/NumberEvidence.h"
#include "checks/preflight/ComplianceEngine.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandCheck {
namespace {

// Text this close to the margin still reads as keeping it.
constexpr double kCloseFraction = 0.85;

// The grid rule wins over the ratio, but needs gridColumns as well as the square count. On a 600 ×
// 800 page with 12 columns and 20 rows the cell is min(50, 40) = 40, so 1.5 squares give 60.
std::optional<double> margin(const BrandGuide::LayoutRules& layout, double width, double height)
{
    if (layout.edgeGridSquares && layout.gridColumns) {
        double cell = width / double(*layout.gridColumns);
        if (layout.gridRows)
            cell = std::min(cell, height / double(*layout.gridRows));
        return cell * *layout.edgeGridSquares;
    }
    if (layout.edgeRatio)
        return *layout.edgeRatio * width;
    return std::nullopt;
}

} // namespace

QList<Preflight::Item> marginCheck(const QList<TextRun>& runs, const QList<QRectF>& boxes, const BrandGuide& guide,
                                   double width, double height)
{
    if (!guide.layout || !(width > 0))
        return {};
    const BrandGuide::LayoutRules& layout = *guide.layout;
    const std::optional<double> edge = margin(layout, width, height);
    // Written as a negation so that a margin that is not a number also ends here, along with zero
    // and negative ones.
    if (!edge || !(*edge > 0))
        return {};
    QList<QRectF> rectangles;
    for (const TextRun& run : runs)
        rectangles.append(run.frame);
    rectangles += boxes;
    if (rectangles.isEmpty())
        return {};

    // Starts from a real rectangle: starting from 0 would pin the left and top edges to the page's
    // own.
    double leftmost = rectangles.first().x();
    double rightmost = rectangles.first().x() + rectangles.first().width();
    double topmost = rectangles.first().y();
    double bottommost = rectangles.first().y() + rectangles.first().height();
    for (const QRectF& rectangle : rectangles) {
        leftmost = std::min(leftmost, rectangle.x());
        rightmost = std::max(rightmost, rectangle.x() + rectangle.width());
        topmost = std::min(topmost, rectangle.y());
        bottommost = std::max(bottommost, rectangle.y() + rectangle.height());
    }
    // The extents are fractions of the page, so each is scaled by its own side: a left edge at
    // 0.05 on a width of 600 is 30.
    const QList<std::pair<QString, double>> sides{
        {u"left"_s, leftmost * width},
        {u"right"_s, (1 - rightmost) * width},
        {u"top"_s, topmost * height},
        {u"bottom"_s, (1 - bottommost) * height},
    };
    // A page's runs are measured in points, a picture's boxes in pixels.
    const QString unit = runs.isEmpty() ? u"px"_s : u"pt"_s;
    QString expected = u"≥ "_s + QString::asprintf("%.0f ", *edge) + unit;
    if (layout.edgeGridSquares) {
        expected += u" ("_s + BrandAnalyzer::numberText(*layout.edgeGridSquares) + u" grid square"_s +
                    (*layout.edgeGridSquares == 1 ? u""_s : u"s"_s) + u')';
    }

    QList<QString> close;
    for (const auto& [name, distance] : sides) {
        // With a margin of 40 the limit is 34: a distance of 33 is listed, 35 is not. Text past
        // the page's edge has a negative distance, which is shown as 0.
        if (distance < kCloseFraction * *edge)
            close.append(name + QString::asprintf(" %.0f ", distance > 0 ? distance : 0.0) + unit);
    }
    if (close.isEmpty())
        return {finding(Preflight::Section::brand, u"BRAND_MARGINS"_s, u"Margins"_s,
                        u"text keeps the margin on all sides"_s, Preflight::Status::pass, expected)};
    return {finding(Preflight::Section::brand, u"BRAND_MARGINS"_s, u"Margins"_s, close.join(u", "_s),
                    Preflight::Status::fail, expected, u"Move text away from the edge"_s)};
}

} // namespace tarnwick::BrandCheck
