#pragma once

#include "ui/glyphs/GlyphPalette.h"

#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRectF>

#include <cmath>
#include <optional>

namespace tarnwick::test {

// A drawing painted into a transparent picture `scale` pixels a point,
// antialiased as the glyph image paints; the picture covers `canvas` and
// the drawing gets `rect` (both in points).
inline QImage rendered(const Glyphs::Drawer& drawer, const Glyphs::Palette& palette, const QRectF& rect,
                       double scale = 1, std::optional<QRectF> canvas = std::nullopt)
{
    const QRectF area = canvas.value_or(rect);
    QImage image(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    painter.translate(-area.topLeft());
    drawer(painter, rect, palette);
    return image;
}

// The pixel holding the point (x, y) of a picture drawn `scale` pixels a
// point.
inline QRgb pixelAt(const QImage& image, double x, double y, double scale = 1)
{
    return image.pixel(int(std::floor(x * scale)), int(std::floor(y * scale)));
}

// Whether that pixel is opaque in exactly `rgb`.
inline bool isColour(const QImage& image, double x, double y, QRgb rgb, double scale = 1)
{
    const QRgb pixel = pixelAt(image, x, y, scale);
    return qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == (rgb & 0xFFFFFF);
}

inline bool isClearAt(const QImage& image, double x, double y, double scale = 1)
{
    return qAlpha(pixelAt(image, x, y, scale)) == 0;
}

// How many pixels at least half covered the line through `from` in the
// direction (dx, dy) crosses, counting both ways from `from` while they
// last: the width of a stroke measured across it.
inline int runThrough(const QImage& image, QPoint from, int dx, int dy)
{
    const auto covered = [&](QPoint p) {
        return image.rect().contains(p) && qAlpha(image.pixel(p)) >= 128;
    };
    if (!covered(from))
        return 0;
    int count = 1;
    for (QPoint p = from + QPoint(dx, dy); covered(p); p += QPoint(dx, dy))
        ++count;
    for (QPoint p = from - QPoint(dx, dy); covered(p); p -= QPoint(dx, dy))
        ++count;
    return count;
}

// The box of every pixel that is not clear.
inline QRect inkedExtent(const QImage& image)
{
    QRect extent;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

// Opaque pixels of exactly `rgb`.
inline int countOf(const QImage& image, QRgb rgb)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            count += qAlpha(pixel) == 255 && (pixel & 0xFFFFFF) == (rgb & 0xFFFFFF);
        }
    return count;
}

// A palette of one ink and primaries no drawing of these tables uses.
inline Glyphs::Palette inkPalette(QRgb ink, bool selected = false)
{
    return {QColor::fromRgb(ink), QColor(0x11, 0x22, 0x33), QColor(0x44, 0x55, 0x66), QColor(0x77, 0x88, 0x99),
            selected};
}

} // namespace tarnwick::test
