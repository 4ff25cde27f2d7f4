#pragma once

#include "core/theme/ListScale.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <optional>

namespace tarnwick {

// What one cell of the table file list shows, worked out by its controller
// for a row and a column, and how it is laid out and drawn. A cell shows
// one line: a file name with its icon and alias badge, a plain text, a
// stripe of tag colours or the pill of a choice value. A plain value;
// painting reads nothing else. Main thread.
//
// Coordinates are the cell's own: x from the column's left edge, its width
// the column's width, its height the row's.
struct FileListCell {
    enum class Mode { name, text, tags, pill };
    struct Pill {
        QString text;
        QColor fill;
        QColor ink;
        bool operator==(const Pill&) const = default;
    };

    Mode mode = Mode::text;
    ListScale scale;
    // The label: its text, font, ink, alignment, how it gives way and its
    // opacity. An inline editor over the cell hides it.
    QString text;
    QFont font;
    QColor ink;
    bool trailing = false;
    Qt::TextElideMode elide = Qt::ElideRight;
    double alpha = 1;
    bool editing = false;
    // Name cells: the icon (a thumbnail when there is one), its side, the
    // alias badge in its ink, and the strength of the glow under the icon.
    QIcon icon;
    QImage thumbnail;
    double iconSide = 16;
    bool badge = false;
    QColor badgeInk;
    double glow = 0;
    QColor glowColor;
    // Tag cells and choice cells.
    QList<QColor> tagColors;
    std::optional<Pill> pill;
    // The corner radius of the theme's shapes.
    double radius = 6;
    QString toolTip;
    QString accessibleName;

    // The line everything lines up on, a list cell's height
    // (ListCellSize), centred in the cell.
    static double lineHeight(const ListScale& scale);
    static double lineTop(double cellHeight, const ListScale& scale);

    // Where the parts of a cell `size` large go.
    struct Frames {
        QRectF icon;
        QRectF label;
        QRectF badge;
    };
    Frames frames(QSizeF size) const;
    // The frame of an inline editor over a name cell or a text cell.
    static QRectF editorFrame(bool name, double iconSide, QSizeF size, const ListScale& scale);

    // The stripes of tag colours in `box`: a strip as wide as the box and
    // as tall as the smaller of its sides, centred, rounded by `radius` at
    // its outer corners, one equal stripe per colour with 2-point gaps.
    static QRectF tagStrip(const QRectF& box);
    static void paintTagStrip(QPainter& painter, const QRectF& box, const QList<QColor>& colors, double radius);

    // Draws the cell into `rect`, its frame in the painter's coordinates.
    void paint(QPainter& painter, const QRectF& rect) const;

    // The text a label shows at most, from its frame: NSTextField-like
    // labels keep two points free on each side.
    static constexpr double kLabelInset = 2;
    static constexpr double kIconGap = 6;
    static constexpr double kBadgeSide = 10;
    static constexpr double kBadgeRoom = 14;

    // The pill's face: the content font at 11 points, medium.
    static QFont pillFont();

    // The width of a text in a font to the next whole point.
    static double textWidth(const QString& text, const QFont& font);
};

} // namespace tarnwick
