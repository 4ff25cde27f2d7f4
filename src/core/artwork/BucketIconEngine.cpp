/*
 * An icon engine that paints its picture anew through paint_ for each request instead of scaling a
 * stored pixmap. pixmap goes through scaledPixmap, which calls paint on a fresh image. Mode and
 * state are passed along but do not change the picture.
 */
#include "core/artwork/BucketIconEngine.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace tarnwick {

QList<QSize> BucketIconEngine::availableSizes(QIcon::Mode, QIcon::State)
{
    return {QSize(bucket_, bucket_)};
}

QSize BucketIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    // Any size is granted as asked, even beyond bucket_, because the picture is drawn to fit.
    return size;
}

void BucketIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State)
{
    paint_(*painter, QRectF(rect));
}

QPixmap BucketIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1);
}

QPixmap BucketIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale)
{
    // Qt 6.4 asks in device pixels: `size` is already the logical size
    // times `scale`, and the picture is painted in logical units.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A size of 64 at scale 2 is painted into a 32 by 32 rectangle, which this ratio spreads over
    // all 64 pixels.
    image.setDevicePixelRatio(scale);
    // A new QImage holds uninitialised pixels, so it is cleared before painting.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is moved from.
        QPainter painter(&image);
        paint(&painter, QRect(QPoint(0, 0), (QSizeF(size) / scale).toSize()), mode, state);
    }
    return QPixmap::fromImage(std::move(image));
}

QIconEngine* BucketIconEngine::clone() const
{
    // The caller owns the copy.
    return new BucketIconEngine(*this);
}

QString BucketIconEngine::key() const
{
    return QStringLiteral("tarnwick-bucket");
}

} // namespace tarnwick
