#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <optional>

namespace tarnwick::test {

// A transparent square image of `pixels` on each side that `paint` draws
// into, scaled so the picture's side is `side` units.
template <typename Paint>
QImage drawn(int pixels, double side, Paint&& paint)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(pixels / side, pixels / side);
    paint(painter, QRectF(0, 0, side, side));
    return image;
}

// The opaque colour at a pixel as 0xRRGGBB, or none where it is not opaque.
inline std::optional<QRgb> opaqueAt(const QImage& image, int x, int y)
{
    const QRgb pixel = image.pixel(x, y);
    if (qAlpha(pixel) != 255)
        return std::nullopt;
    return pixel & 0xFFFFFF;
}

// The smallest rectangle holding every pixel of `colour` inside `within`.
inline QRect extentOf(const QImage& image, QRgb colour, QRect within)
{
    QRect extent;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x)
            if (opaqueAt(image, x, y) == colour)
                extent |= QRect(x, y, 1, 1);
    return extent;
}

} // namespace tarnwick::test
