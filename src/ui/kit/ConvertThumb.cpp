/*
 * Shows one file as a square tile and swaps its picture in when the loading is done. The
 * constructors and setUrl both go through read(), which starts a coroutine that builds the
 * FileItem on the work pool and hands it to the ThumbView. That view's changed signal then
 * repaints the tile and is passed on to this class's own listeners. paintEvent draws nothing
 * before the first item, then the picture if there is one, else the icon.
 */
#include "ui/kit/ConvertThumb.h"

#include "core/files/ThumbnailCache.h"
#include "core/theme/Theme.h"
#include "platform/threads/WorkPool.h"
#include "ui/fileviews/ThumbView.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

#include <cmath>

namespace tarnwick {
namespace {

// Reads the file beside the main thread; the answer is dropped when the
// view went or shows another file by then.
QCoro::Task<> readItem(QPointer<ConvertThumb> view, QUrl url, std::function<void(const FileItem&)> apply)
{
    // Named, so the future outlives the wait on it.
    QFuture<FileItem> reading = QtConcurrent::run(&workPool(), [url] { return FileItem(url); });
    const FileItem item = co_await reading;
    // The view is tested first because `apply` holds a bare pointer to it and may run only while
    // it lives. Going from A to B during the read drops A's item.
    if (view && view->url() == url)
        apply(item);
}

} // namespace

ConvertThumb::ConvertThumb(const QUrl& url, double side, QWidget* parent)
    : ConvertThumb(url, side, ThumbnailCache::shared(), parent)
{
}

ConvertThumb::ConvertThumb(const QUrl& url, double side, ThumbnailCache& cache, QWidget* parent)
    : QWidget(parent), url_(url), side_(side), thumb_(new ThumbView(cache, this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedSize(sizeHint());
    connect(thumb_, &ThumbView::changed, this, [this] {
        update();
        Q_EMIT changed();
    });
    read();
}

void ConvertThumb::setUrl(const QUrl& url)
{
    if (url == url_)
        return;
    // Stored before read(), since the answer is checked against url(). hasItem_ stays set, which
    // keeps the old picture painted meanwhile.
    url_ = url;
    read();
}

void ConvertThumb::setSide(double side)
{
    side_ = side;
    setFixedSize(sizeHint());
    update();
}

QSize ConvertThumb::sizeHint() const
{
    // Widget sizes are whole numbers, so a side of 40.5 gives 41 points.
    const int points = int(std::lround(side_));
    return QSize(points, points);
}

bool ConvertThumb::showsThumbnail() const { return hasItem_ && !thumb_->picture().isNull(); }

void ConvertThumb::read()
{
    readItem(this, url_, [this](const FileItem& item) {
        hasItem_ = true;
        thumb_->show(item, kRequestSize, true);
        update();
        Q_EMIT changed();
    });
}

void ConvertThumb::paintEvent(QPaintEvent*)
{
    if (!hasItem_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF square(0, 0, side_, side_);
    QPainterPath clip;
    const double radius = Theme::radius(kRadius);
    clip.addRoundedRect(square, radius, radius);
    painter.setClipPath(clip);
    if (const QImage picture = thumb_->picture(); !picture.isNull()) {
        // The image counts device pixels: 216 of them at ratio 2 are placed as 108 points.
        painter.drawImage(ThumbView::placed(QSizeF(picture.size()) / picture.devicePixelRatio(), square, true),
                          picture);
        return;
    }
    // A side of 40 leaves 32 by 32 points for the icon.
    const QRectF inset = square.adjusted(kIconInset, kIconInset, -kIconInset, -kIconInset);
    const QIcon icon = thumb_->icon(RowContext{});
    const QPixmap pixmap = icon.pixmap(inset.size().toSize(), devicePixelRatioF());
    painter.drawPixmap(ThumbView::placed(QSizeF(pixmap.size()) / pixmap.devicePixelRatio(), inset, false), pixmap,
                       QRectF(pixmap.rect()));
}

} // namespace tarnwick
