#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>

// The small pictures the logo search and the brand preview look at: a
// page picture with its placed images cut out, reduced to a few hundred
// pixels as plain bytes. Pure; any thread.
namespace tarnwick::BrandCheck {

// Pages of a user's PDF are drawn with at most this many pixels (a page of
// 200 × 200 inches would be a gigabyte picture): larger ones at the
// resolution that fits.
inline constexpr double kMostPagePixels = 40'000'000;

// Red, green, blue and alpha bytes (premultiplied, sRGB) per pixel, rows
// from the top, 4 × width bytes a row: pixel (x, y) starts at byte
// (y × width + x) × 4.
struct Raster {
    int width = 0;
    int height = 0;
    QByteArray bytes;

    const uchar* pixel(int x, int y) const
    {
        return reinterpret_cast<const uchar*>(bytes.constData()) + (qsizetype(y) * width + x) * 4;
    }
};

// The picture with each area (fractions of it, origin top left) cleared
// to transparent; unchanged without areas.
QImage eraseImageAreas(const QImage& picture, const QList<QRectF>& areas);

// The picture squeezed, without smoothing (each pixel the one under its
// centre), to `maxSide` on its longer side (each side truncated, at least
// 1). A null picture gives a raster of zero bytes, which holds no opaque
// pixel.
Raster rgbaPixels(const QImage& picture, int maxSide);

} // namespace tarnwick::BrandCheck
