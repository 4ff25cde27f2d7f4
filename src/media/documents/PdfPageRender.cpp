/*
 * Draws a PDF page through Poppler at a given resolution, working out the pixel size first so that
 * an unusable one is turned down before drawing.
 */
#include "media/documents/PdfPageRender.h"

#include <poppler-qt6.h>

#include <cmath>

namespace tarnwick::PdfPageRender {

std::optional<QImage> render(const Poppler::Page& page, double dpi)
{
    const QSizeF points = page.pageSizeF();
    const double scale = dpi / 72;
    const double width = std::round(points.width() * scale), height = std::round(points.height() * scale);
    // Written as a negated test so that a NaN side fails too, and done before the casts to int.
    if (!(width >= 1 && height >= 1) || width * height > kMostPixels)
        return std::nullopt;
    const QImage drawn = page.renderToImage(dpi, dpi, 0, 0, int(width), int(height));
    if (drawn.isNull())
        return std::nullopt;
    return drawn.convertToFormat(QImage::Format_RGB32);
}

} // namespace tarnwick::PdfPageRender
