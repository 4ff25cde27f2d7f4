/*
 * Paints the still pictures of a studio frame: the backdrop and the click ring. The backdrop tries
 * the style's plain colour, then its picture, and ends with the gradient, so a picture that cannot
 * be read still yields a filled canvas.
 */
#include "capture/studio/StudioBackdrop.h"

#include "media/images/PictureReading.h"

#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

#include <algorithm>

namespace tarnwick::StudioRender {

namespace {

// A backdrop picture is never drawn larger than the canvas, so reading it
// beyond the largest canvas side gains nothing.
constexpr int kBackdropSide = 8192;

QImage canvasImage(QSize canvas)
{
    QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

bool drawPicture(QImage& out, const QString& path)
{
    const std::optional<PictureReading::DecodedPicture> decoded =
        PictureReading::decodePicture(QUrl::fromLocalFile(path), kBackdropSide);
    // Returns before any painting, so the caller can still fill the untouched canvas with the
    // gradient.
    if (!decoded || decoded->picture.width() < 1 || decoded->picture.height() < 1)
        return false;
    const QImage& picture = decoded->picture;
    // The larger ratio covers the canvas and the overhang is cropped evenly: a 4000×3000 picture
    // on 1920×1080 takes 0.48 rather than 0.36, becomes 1920×1440 and starts at y = -180.
    const double scale =
        std::max(double(out.width()) / picture.width(), double(out.height()) / picture.height());
    const QSizeF scaled(picture.width() * scale, picture.height() * scale);
    const QRectF target(QPointF((out.width() - scaled.width()) / 2, (out.height() - scaled.height()) / 2), scaled);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture);
    return true;
}

} // namespace

// The mask replaces the top byte with full opacity: 0x12345678 becomes 0xFF345678.
QColor studioColor(quint32 rgb) { return QColor::fromRgb(QRgb(0xFF000000u | (rgb & 0xFFFFFFu))); }

QImage backgroundPicture(const StudioStyle& style, QSize canvas)
{
    QImage out = canvasImage(canvas);
    // An image that could not be made, for instance for an empty canvas, goes back null, so
    // callers have to check for it.
    if (out.isNull())
        return out;
    if (style.background == StudioStyle::Background::color) {
        out.fill(studioColor(style.color));
        return out;
    }
    if (style.background == StudioStyle::Background::image && style.imagePath && drawPicture(out, *style.imagePath))
        return out;
    const StudioStyle::Gradient& preset = style.gradientPreset();
    QLinearGradient gradient(0, 0, canvas.width(), canvas.height());
    gradient.setColorAt(0, studioColor(preset.from));
    gradient.setColorAt(1, studioColor(preset.to));
    QPainter painter(&out);
    painter.fillRect(out.rect(), gradient);
    return out;
}

QImage ringPicture(int side)
{
    // A side of 0 or less still gives a one-pixel picture that can be painted on.
    QImage ring(std::max(side, 1), std::max(side, 1), QImage::Format_ARGB32_Premultiplied);
    ring.fill(Qt::transparent);
    const double n = ring.width();
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor disc(Qt::white);
    disc.setAlphaF(0.28f);
    painter.setBrush(disc);
    painter.drawEllipse(QRectF(0.1 * n, 0.1 * n, 0.8 * n, 0.8 * n));
    QPen pen(Qt::white);
    pen.setWidthF(0.07 * n);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The stroke is centred on this ellipse, so at side 100 it covers 4.5 to 11.5 pixels from the
    // edge: inside the picture, and over the rim of the disc that begins at 10.
    painter.drawEllipse(QRectF(0.08 * n, 0.08 * n, 0.84 * n, 0.84 * n));
    return ring;
}

} // namespace tarnwick::StudioRender
