/*
 * Prepares page pictures for pixel-level work: one function clears given areas to transparent, the
 * other reduces a picture to a small raster of plain RGBA bytes. Erased pictures are premultiplied
 * RGBA, a format the reduction copies byte for byte without converting.
 */
#include "checks/brand/PageRaster.h"

#include <QPainter>

#include <algorithm>
#include <vector>

namespace tarnwick::BrandCheck {

QImage eraseImageAreas(const QImage& picture, const QList<QRectF>& areas)
{
    if (areas.isEmpty())
        return picture;
    // The format needs an alpha channel to hold the cleared areas. If the conversion fails, the
    // picture is returned with nothing erased.
    QImage erased = picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (erased.isNull())
        return picture;
    QPainter painter(&erased);
    // Source mode overwrites the pixels; with the default blending, painting a transparent colour
    // would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (const QRectF& area : areas)
        painter.fillRect(QRectF(area.x() * erased.width(), area.y() * erased.height(), area.width() * erased.width(),
                                area.height() * erased.height()),
                         Qt::transparent);
    painter.end();
    return erased;
}

Raster rgbaPixels(const QImage& picture, int maxSide)
{
    const int longer = std::max(picture.width(), picture.height());
    // The scale also enlarges: for a maxSide of 256, 1024 × 512 becomes 256 × 128 and 64 × 16
    // becomes 256 × 64. A null picture has sides of 0 and ends as a single zeroed pixel.
    const double scale = longer > 0 ? double(maxSide) / longer : 1;
    Raster raster;
    raster.width = std::max(1, int(picture.width() * scale));
    raster.height = std::max(1, int(picture.height() * scale));
    raster.bytes = QByteArray(qsizetype(raster.width) * raster.height * 4, '\0');
    if (picture.isNull())
        return raster;
    // Each raster pixel takes the picture's pixel under its centre (no
    // smoothing), read in place: a page drawn with tens of megapixels is
    // never converted or scaled whole.
    const bool packed = picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32_Premultiplied;
    const QImage source = packed || picture.format() == QImage::Format_RGBA8888_Premultiplied
                              ? picture
                              : picture.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    std::vector<int> columns(size_t(raster.width));
    // The source columns are the same for every row, so they are worked out once: from 1024 to
    // 256, x = 0 takes column 2 and x = 255 takes 1022.
    for (int x = 0; x < raster.width; ++x)
        columns[size_t(x)] = std::min(source.width() - 1, int((x + 0.5) * source.width() / raster.width));
    const bool opaque = picture.format() == QImage::Format_RGB32;
    uchar* out = reinterpret_cast<uchar*>(raster.bytes.data());
    for (int y = 0; y < raster.height; ++y) {
        const int row = std::min(source.height() - 1, int((y + 0.5) * source.height() / raster.height));
        const uchar* line = source.constScanLine(row);
        for (int x = 0; x < raster.width; ++x, out += 4) {
            const int column = columns[size_t(x)];
            if (packed) {
                // Packed formats hold each pixel as one 32-bit value, so the channels are taken by
                // QRgb's functions and not by byte position. RGB32 has no alpha to read, hence the
                // fixed 255.
                const QRgb pixel = reinterpret_cast<const QRgb*>(line)[column];
                out[0] = uchar(qRed(pixel));
                out[1] = uchar(qGreen(pixel));
                out[2] = uchar(qBlue(pixel));
                out[3] = opaque ? 255 : uchar(qAlpha(pixel));
            } else {
                std::copy_n(line + qsizetype(column) * 4, 4, out);
            }
        }
    }
    return raster;
}

} // namespace tarnwick::BrandCheck
