#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <cmath>
#include <optional>
#include <string>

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

// `colour` at `alpha` over an opaque `below`, as 0xRRGGBB.
inline QRgb over(QRgb colour, double alpha, QRgb below)
{
    const auto channel = [&](int shift) {
        return QRgb(std::lround(((colour >> shift) & 0xFF) * alpha + ((below >> shift) & 0xFF) * (1 - alpha))) << shift;
    };
    return channel(16) | channel(8) | channel(0);
}

// Whether the pixel is opaque and each channel within `tolerance` of `rgb`.
inline bool near(const QImage& image, int x, int y, QRgb rgb, int tolerance = 2)
{
    const QRgb pixel = image.pixel(x, y);
    return qAlpha(pixel) == 255 && std::abs(qRed(pixel) - qRed(rgb)) <= tolerance
        && std::abs(qGreen(pixel) - qGreen(rgb)) <= tolerance && std::abs(qBlue(pixel) - qBlue(rgb)) <= tolerance;
}

inline std::string hex(const QImage& image, int x, int y)
{
    return QString::number(image.pixel(x, y), 16).toStdString();
}

// Saves a picture for a person to look at, beside the test program.
inline void keepForReview(const QImage& image, const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artwork-review");
    QDir().mkpath(folder);
    image.save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace tarnwick::test
