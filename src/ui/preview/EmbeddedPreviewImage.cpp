/*
 * Reads a file's embedded picture on the work pool and paints it on the main thread. setUrl()
 * gives each request a number, and an answer is kept only while its number is the newest; it then
 * replaces image_, repaints and emits read(). paintEvent() draws what image_ holds at that moment,
 * else the icon of url_.
 */
#include "ui/preview/EmbeddedPreviewImage.h"

#include "core/artwork/IconCache.h"
#include "media/formats/EmbeddedPreview.h"
#include "platform/files/NativePath.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"

#include <QPainter>
#include <QPointer>

namespace tarnwick {

EmbeddedPreviewImage::EmbeddedPreviewImage(QWidget* parent) : QWidget(parent) {}

void EmbeddedPreviewImage::setUrl(const QUrl& url)
{
    // The generation test lets the first call through even for an empty URL, which equals the
    // initial url_.
    if (url == url_ && generation_ > 0)
        return;
    url_ = url;
    const qint64 generation = ++generation_;
    reading_ = true;
    update();
    const QByteArray path = nativePath(url);
    QPointer<EmbeddedPreviewImage> self(this);
    answerOnMainThread(
        workPool(), [path] { return EmbeddedPreview::image(path); },
        [self, generation](const std::optional<QImage>& picture) {
            // Going from A to B and back to A makes generation 3, so the first answer for A,
            // numbered 1, is dropped although its URL matches.
            if (!self || generation != self->generation_)
                return;
            self->reading_ = false;
            self->image_ = picture;
            self->update();
            Q_EMIT self->read();
        });
}

void EmbeddedPreviewImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (image_ && !image_->isNull()) {
        const QRectF area = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
        // Smaller pictures are enlarged too. In a 212 by 112 widget the area is 200 by 100, so a
        // 400 by 400 picture becomes 100 by 100, its left edge at 56.
        const QSizeF fitted = QSizeF(image_->size()).scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(area.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), *image_);
        return;
    }
    const QRect icon(QPoint(width() / 2 - kIconSize / 2, height() / 2 - kIconSize / 2), QSize(kIconSize, kIconSize));
    IconCache::shared().icon(url_, kIconSize).paint(&painter, icon);
}

} // namespace tarnwick
