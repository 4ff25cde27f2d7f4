/*
 * Renders a small picture of a rounded shape and measures its rows, so that tiles of any larger
 * size can be put together from it. A lookup tries the thread's last picture, then its table, and
 * only then draws. The row runs are read from the finished pixels, so they match what the painter
 * really wrote.
 */
#include "ui/sizemap/SizeTilePicture.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRgba64>

#include <cmath>
#include <optional>
#include <utility>

namespace tarnwick {
namespace {

constexpr qsizetype kMostCached = 512;

// Holds all that the drawing depends on; an input missing here would hand out a wrong picture.
struct PictureKey {
    QRgb fill;
    bool outline;
    double radius;
    double ratio;
    bool operator==(const PictureKey&) const = default;
};

size_t qHash(const PictureKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.fill, key.outline, key.radius, key.ratio);
}

// With corner 3 and a row 0 a M M M b 0, where M is the middle: clear is 1, solid 2, solidEnd 1,
// clearFrom 2, leaving only a and b to blend.
SizeTilePicture::Row rowOf(const QRgb* line, int corner, QRgb middle)
{
    const QRgb* right = line + corner + 1;
    SizeTilePicture::Row row;
    row.middle = middle;
    while (row.clear < corner && line[row.clear] == 0)
        ++row.clear;
    row.solid = corner;
    while (row.solid > row.clear && line[row.solid - 1] == middle)
        --row.solid;
    while (row.solidEnd < corner && right[row.solidEnd] == middle)
        ++row.solidEnd;
    row.clearFrom = corner;
    while (row.clearFrom > row.solidEnd && right[row.clearFrom - 1] == 0)
        --row.clearFrom;
    return row;
}

SizeTilePicture made(const QColor& fill, bool outline, double radius, double ratio)
{
    SizeTilePicture made;
    // Half of the one-point pen lies outside the shape, rounded up to whole pixels: 1 at ratio 2,
    // 2 at ratio 3.
    made.margin = outline ? int(std::ceil(ratio / 2)) : 0;
    const int round = int(std::ceil(radius * ratio));
    made.corner = round + made.margin;
    const int side = 2 * made.corner + 1;
    made.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    made.image.fill(Qt::transparent);
    QPainter painter(&made.image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(ratio, ratio);
    const double inner = (2 * round + 1) / ratio;
    QPainterPath outlined;
    outlined.addRoundedRect(QRectF(made.margin / ratio, made.margin / ratio, inner, inner), radius, radius);
    painter.fillPath(outlined, fill);
    if (outline)
        painter.strokePath(outlined, QPen(SizeTilePicture::outlineColor(), 1));
    painter.end();
    // Set after painting, since a painter would apply it on top of the scale above.
    made.image.setDevicePixelRatio(ratio);
    made.fill = qPremultiply(fill.rgba64()).toArgb32();
    // Between the corners an outlined shape's edge rows are stretched from
    // the picture's middle column, the rest of a row is the fill.
    for (int y = 0; y < side; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(made.image.constScanLine(y));
        const bool edge = outline && y != made.corner;
        made.rows.append(rowOf(line, made.corner, edge ? line[made.corner] : made.fill));
    }
    return made;
}

} // namespace

const SizeTilePicture& SizeTilePicture::of(const QColor& fill, bool outline, double radius, double ratio)
{
    thread_local QHash<PictureKey, SizeTilePicture> pictures;
    // Neighbouring tiles often share their picture.
    thread_local std::optional<std::pair<PictureKey, const SizeTilePicture*>> last;
    const PictureKey key{fill.rgba(), outline, radius, ratio};
    if (last && last->first == key)
        return *last->second;
    auto found = pictures.constFind(key);
    if (found == pictures.cend()) {
        if (pictures.size() >= kMostCached)
            pictures.clear();
        found = pictures.insert(key, made(fill, outline, radius, ratio));
    }
    // Replaced after each table lookup, so it doesn't outlast a clear or an insert.
    last = {key, &*found};
    return *found;
}

} // namespace tarnwick
