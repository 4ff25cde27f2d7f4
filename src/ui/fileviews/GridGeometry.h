#pragma once

#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include <optional>

namespace tarnwick {

// Where the icon grid puts its cells for a width and an icon size: as many
// columns of iconSize + 26 to iconSize + 70 points as fit with 10 points
// between them and 12 around, centred; rows of one height (GridCell::height)
// 12 points apart. Positions are in the grid's content, whose top left is
// the corner of the 12-point margin's outside. A plain value; any thread.
struct GridGeometry {
    static constexpr double kMargin = 12;
    static constexpr double kColumnGap = 10;
    static constexpr double kRowGap = 12;

    double width = 0;
    double iconSize = 64;
    int columns = 1;
    double cellWidth = 0;
    double cellHeight = 0;
    double left = kMargin;

    GridGeometry() = default;
    GridGeometry(double width, double iconSize, double cellHeight);

    // max(1, trunc((width − 24 + 10) / (iconSize + 36))); 1 when iconSize +
    // 36 is not positive.
    static int columnCount(double width, double iconSize);
    // The characters a name may show in two lines of the column's text
    // width at the size's name font (gridNameBudget).
    static int nameLimit(double width, double iconSize);

    qsizetype rowCount(qsizetype items) const;
    QRectF cellRect(qsizetype index) const;
    // The item under `point`, none over a gap, a margin or past the items.
    std::optional<qsizetype> indexAt(QPointF point, qsizetype items) const;
    // The content's height for `items` cells.
    double contentHeight(qsizetype items) const;
    // The first and one past the last row that touch the band y0…y1.
    std::pair<qsizetype, qsizetype> rowsIn(double top, double bottom, qsizetype items) const;
};

} // namespace tarnwick
