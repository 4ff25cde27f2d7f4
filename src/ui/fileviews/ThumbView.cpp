/*
 * Keeps one picture for one item and draws it, or the file's icon while there is none. A call to
 * show builds a key from the item and size, and only a changed key starts a load. The load answers
 * at once from the cache or later through a coroutine, which compares its key with the view's
 * present one before it touches the picture. Painting reads the same state and starts no load.
 */
#include "ui/fileviews/ThumbView.h"

#include "core/artwork/IconCache.h"
#include "core/files/ThumbnailCache.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <array>
#include <charconv>

namespace tarnwick {
namespace {

// Runs by itself; the pointer and the key say whether its answer still
// belongs on screen.
QCoro::Task<> awaitThumbnail(QPointer<ThumbView> view, ThumbnailCache& cache, FileItem item, double size,
                             QString key, std::function<void(const std::optional<QImage>&)> apply)
{
    // The item and key are held by value in the coroutine, so they outlast the caller; the cache
    // is held by reference and must live until the answer comes.
    const std::optional<QImage> answer = co_await cache.thumbnail(std::move(item), size);
    // The view is tested first because the callback holds a plain pointer to it.
    if (view && view->key() == key)
        apply(answer);
}

} // namespace

ThumbView::ThumbView(QObject* parent)
    : ThumbView(ThumbnailCache::shared(), parent)
{
}

ThumbView::ThumbView(ThumbnailCache& cache, QObject* parent)
    : QObject(parent)
    , cache_(cache)
{
}

QString ThumbView::loadKey(const FileItem& item, double size)
{
    const ThumbnailCache::Key key = ThumbnailCache::key(item, size);
    // The shortest text that reads back to the same time, never in
    // exponent form.
    std::array<char, 64> time{};
    const auto written = std::to_chars(time.data(), time.data() + time.size(), key.mtime, std::chars_format::fixed);
    // For example, path "/a/b.png", bucket 64 and time 1700000000.5 give
    // "/a/b.png|64|1700000000.5".
    return key.path + u'|' + QString::number(key.bucket) + u'|'
           + QString::fromLatin1(time.data(), written.ptr - time.data());
}

void ThumbView::show(const FileItem& item, double size, bool fill)
{
    // Stored before the key is compared, so a new fill or a size within the same bucket counts at
    // the next paint, though no load starts and changed is not emitted.
    item_ = item;
    size_ = size;
    fill_ = fill;
    const QString key = loadKey(item, size);
    if (key == key_)
        return;
    // Must be set before the load, which hands this key to the coroutine to be compared later.
    key_ = key;
    load();
}

void ThumbView::load()
{
    if (const std::optional<QImage> stored = cache_.cachedImage(item_, size_)) {
        image_ = *stored;
        Q_EMIT changed();
        return;
    }
    awaitThumbnail(this, cache_, item_, size_, key_, [this](const std::optional<QImage>& answer) {
        image_ = answer.value_or(QImage());
        Q_EMIT changed();
    });
}

QImage ThumbView::picture() const
{
    if (!image_.isNull())
        return image_;
    return cache_.cachedImage(item_, size_).value_or(QImage());
}

QIcon ThumbView::icon(const RowContext& row) const
{
    return IconCache::shared().icon(item_, row.active(), size_);
}

QRectF ThumbView::placed(QSizeF picture, const QRectF& square, bool fill)
{
    if (picture.isEmpty())
        return square;
    // A 200 × 100 picture in a 50-point square becomes 50 × 25 when fitted and 100 × 50 when
    // filling, where 25 points stick out on each side for the clip in paint to cut.
    const QSizeF size = picture.scaled(square.size(), fill ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    return {square.center() - QPointF(size.width() / 2, size.height() / 2), size};
}

void ThumbView::paint(QPainter& painter, const QRectF& square, const RowContext& row) const
{
    painter.save();
    // Intersecting keeps a clip the caller has already set, such as the edge of a scrolled view.
    painter.setClipRect(square, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const QImage shown = picture(); !shown.isNull()) {
        painter.drawImage(placed(QSizeF(shown.size()) / shown.devicePixelRatio(), square, fill_), shown);
    } else {
        // Icons are made at the bucket and scaled to the square.
        const QIcon artwork = icon(row);
        const QSize bucket(int(ThumbnailCache::bucket(size_)), int(ThumbnailCache::bucket(size_)));
        const QPixmap pixmap = artwork.pixmap(bucket, painter.device() ? painter.device()->devicePixelRatioF() : 1.0);
        painter.drawPixmap(placed(QSizeF(pixmap.size()) / pixmap.devicePixelRatio(), square, fill_), pixmap,
                           QRectF(pixmap.rect()));
    }
    painter.restore();
}

} // namespace tarnwick
