/*
 * Paints a picture onto an opaque white or black ground chosen from its own alpha and brightness.
 * A small copy is measured first, and the result decides only the fill colour; the pixels drawn
 * come from the full-size picture.
 */
#include "search/semantic/PictureFlattening.h"

#include <QPainter>

#include <algorithm>

namespace tarnwick {
namespace {

// The share of transparent pixels and the mean luminance of what is
// visible, measured on a copy of at most 64 × 64 pixels.
struct Probe {
    double transparentShare = 0;
    double luminance = 0;
};

Probe probe(const QImage& picture)
{
    if (!picture.hasAlphaChannel())
        return {};
    const QImage small = picture
                             .scaled(std::clamp(picture.width(), 1, 64), std::clamp(picture.height(), 1, 64),
                                     Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                             .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (small.isNull())
        return {};
    qint64 transparent = 0;
    double light = 0;
    double alpha = 0;
    for (int y = 0; y < small.height(); ++y) {
        const uchar* pixel = small.constScanLine(y);
        for (int x = 0; x < small.width(); ++x, pixel += 4) {
            // Pixels of alpha 250 and above count as opaque, so faint rounding at the edges is no
            // transparency.
            if (pixel[3] <= 249)
                ++transparent;
            // The channels are premultiplied, so light / alpha is a mean weighted by alpha: an
            // opaque white pixel adds 255 to both sums and gives 1, a clear one adds nothing.
            light += 0.2126 * pixel[0] + 0.7152 * pixel[1] + 0.0722 * pixel[2];
            alpha += pixel[3];
        }
    }
    return {double(transparent) / double(qint64(small.width()) * small.height()), alpha > 0 ? light / alpha : 0};
}

} // namespace

QImage flattenedSRGB(const QImage& picture)
{
    if (picture.isNull())
        return picture;
    const Probe measured = probe(picture);
    QImage flat(picture.size(), QImage::Format_RGB32);
    if (flat.isNull())
        return picture;
    // A wholly clear picture has luminance 0 and lands on white.
    flat.fill(measured.transparentShare > 0 && measured.luminance >= 0.5 ? Qt::black : Qt::white);
    QPainter painter(&flat);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(0, 0, picture);
    return flat;
}

} // namespace tarnwick
