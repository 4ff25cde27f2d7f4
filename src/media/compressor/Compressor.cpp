#include "media/compressor/Compressor.h"

#include <QColorSpace>

namespace tarnwick::Compressor {

std::optional<QImage> redraw(const QImage& picture, int width, int height)
{
    if (picture.isNull() || width < 1 || height < 1)
        return std::nullopt;
    QImage source = picture;
    if (source.colorSpace().isValid() && source.colorSpace() != QColorSpace(QColorSpace::SRgb))
        source.convertToColorSpace(QColorSpace::SRgb);
    const QImage::Format layout = source.hasAlphaChannel()
        ? QImage::Format_RGBA8888_Premultiplied : QImage::Format_RGBX8888;
    // Scaled before it is laid out: the layout is then copied at the new
    // size, not at the source's, which for a photograph is many times more.
    QImage drawn =
        source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(layout);
    if (drawn.isNull())
        return std::nullopt;
    drawn.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return drawn;
}

int scaledSide(int side, double scale)
{
    constexpr int kSmallestSide = 16;
    const int scaled = int(side * scale);
    return scaled <= kSmallestSide ? kSmallestSide : scaled;
}

} // namespace tarnwick::Compressor
