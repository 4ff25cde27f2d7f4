/*
 * Computes where the cells of the icon grid go and which cell lies at a given place. The
 * constructor settles the column count, then the cell width and the left edge, and the other
 * members derive rows, rectangles and hits from those values. Hit testing and the visible rows
 * invert the arithmetic of `cellRect`, so a change to gaps or margins must keep them in step.
 */
#include "ui/fileviews/GridGeometry.h"

#include "core/files/NameDisplay.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

constexpr double kMinimumExtra = 26;
constexpr double kMaximumExtra = 70;
// Equals what GridCell takes off the name's width: twice its padding of 6 and twice its name
// padding of 3.
constexpr double kTextInset = 18;

// The share of the width each column gets, before clamping.
double share(double width, int columns)
{
    return (width - 2 * GridGeometry::kMargin - GridGeometry::kColumnGap * (columns - 1)) / columns;
}

} // namespace

GridGeometry::GridGeometry(double width, double iconSize, double cellHeight)
    : width(width), iconSize(iconSize), columns(columnCount(width, iconSize)), cellHeight(cellHeight)
{
    // With icons of 64, a width of 400 gives 3 columns of about 118.7. A width of 200 gives one
    // column whose share of 176 is clamped to 134.
    cellWidth = std::clamp(share(width, columns), iconSize + kMinimumExtra,
                           std::max(iconSize + kMaximumExtra, iconSize + kMinimumExtra));
    const double used = columns * cellWidth + (columns - 1) * kColumnGap;
    // Leftover width is split evenly: at 200 wide, 12 + (176 - 134) / 2 = 33. If the cells are
    // wider than the view, the left margin stays.
    left = kMargin + std::max(0.0, (width - 2 * kMargin - used) / 2);
}

int GridGeometry::columnCount(double width, double iconSize)
{
    const double column = iconSize + kMinimumExtra + kColumnGap;
    if (column <= 0)
        return 1;
    // One gap is added because the last column has none after it: (400 - 24 + 10) / 100 is 3.86,
    // so 3 columns.
    return std::max(1, int(std::trunc((width - 2 * kMargin + kColumnGap) / column)));
}

int GridGeometry::nameLimit(double width, double iconSize)
{
    const int columns = columnCount(width, iconSize);
    const double cell = std::max(share(width, columns), iconSize + kMinimumExtra);
    const double text = std::min(iconSize + kMaximumExtra, cell) - kTextInset;
    // The font step at 112 must match `GridCell::fontSize`.
    return gridNameBudget(2, text, iconSize >= 112 ? 13 : 12);
}

qsizetype GridGeometry::rowCount(qsizetype items) const
{
    return items <= 0 ? 0 : (items + columns - 1) / columns;
}

QRectF GridGeometry::cellRect(qsizetype index) const
{
    const qsizetype row = index / columns;
    const qsizetype column = index % columns;
    return {left + double(column) * (cellWidth + kColumnGap), kMargin + double(row) * (cellHeight + kRowGap),
            cellWidth, cellHeight};
}

std::optional<qsizetype> GridGeometry::indexAt(QPointF point, qsizetype items) const
{
    // Tested before the casts, which cut towards zero and would turn a point just left of the
    // cells into column 0.
    if (point.x() < left || point.y() < kMargin || cellHeight <= 0)
        return std::nullopt;
    const auto column = qsizetype((point.x() - left) / (cellWidth + kColumnGap));
    const auto row = qsizetype((point.y() - kMargin) / (cellHeight + kRowGap));
    // Without this, a point right of the last column would count as an item of the next row.
    if (column >= columns)
        return std::nullopt;
    const qsizetype index = row * columns + column;
    if (index >= items || !cellRect(index).contains(point))
        return std::nullopt;
    return index;
}

double GridGeometry::contentHeight(qsizetype items) const
{
    const qsizetype rows = rowCount(items);
    return 2 * kMargin + double(rows) * cellHeight + double(std::max<qsizetype>(rows - 1, 0)) * kRowGap;
}

std::pair<qsizetype, qsizetype> GridGeometry::rowsIn(double top, double bottom, qsizetype items) const
{
    const qsizetype rows = rowCount(items);
    const double pitch = cellHeight + kRowGap;
    if (rows == 0 || pitch <= 0)
        return {0, 0};
    // `floor` keeps a band above the first row negative until the clamp. A band starting in a gap
    // still includes the row above it.
    const auto first = std::clamp<qsizetype>(qsizetype(std::floor((top - kMargin) / pitch)), 0, rows);
    const auto end = std::clamp<qsizetype>(qsizetype(std::floor((bottom - kMargin) / pitch)) + 1, 0, rows);
    return {first, std::max(first, end)};
}

} // namespace tarnwick
