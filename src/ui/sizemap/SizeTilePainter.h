#pragma once

#include "core/files/SizeNode.h"
#include "ui/sizemap/SizeTile.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QPainter;

// Draws the size map's tiles: a rounded shape per tile coloured by the kind
// of its item, the hover and selection strokes, and the name, size and
// share written into tiles large enough for them. Texts are the items' own
// names and sizes and fixed captions, never translated; no text is
// measured, a name is cut by an estimate of its width. Under a transform
// that only moves, shapes snap to whole device pixels and are copied from
// a picture drawn once per colour and radius; texts are laid out once per
// text and font. Main thread.
namespace tarnwick::SizeTilePainter {

struct Colors {
    QColor fill;
    QColor label;
    bool outline = false;
};

// By the item's size category; the grouped tile a translucent grey.
Colors tileColors(const SizeTile& tile);

// Whether the tile stands for the selected item.
bool isSelected(const SizeTile& tile, const std::optional<QUrl>& selected);

// A share in percent: one decimal below 10 ("3.4 %"), else whole ("42 %").
QString shareText(double share);

// The label, or "…" and as many of its last characters as fit in `avail`
// points at 0.58 × `fontSize` each (at least one).
QString fittedLabel(const QString& label, double avail, double fontSize);

// One text written into a tile.
struct Text {
    QString text;
    // The top-left corner, or the top-right one when `alignRight`.
    QPointF at;
    bool alignRight = false;
    double size = 11;
    QFont::Weight weight = QFont::Normal;
    // Of the label colour.
    double opacity = 1;
    bool operator==(const Text&) const = default;
};

// What is written into the tile: its label and its size, and its share of
// `reference` bytes, as far as the tile's size allows; nothing on a folder
// tile whose inner tiles leave it no title strip.
QList<Text> texts(const SizeTile& tile, qint64 reference);

// Whether `paintTiles` writes the shapes straight into the painter's pixels
// (an unclipped premultiplied image at one device pixel per point, painted
// over at full opacity and moved by whole pixels) rather than through its
// calls; the pixels are the same either way.
bool writesPixels(QPainter& painter);

// Paints the tiles in order, so inner tiles lie on their folder tiles;
// shares are of the shown folder's size.
void paintTiles(QPainter& painter, const QList<SizeTile>& tiles, const std::optional<QString>& hovered,
                const std::optional<QUrl>& selected, const std::shared_ptr<SizeNode>& shown);

} // namespace tarnwick::SizeTilePainter
