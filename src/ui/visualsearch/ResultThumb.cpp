/*
 * Loads the picture for one file and time without blocking the main thread. load starts a
 * coroutine that reads a frame on the work pool, comes back to ask the thumbnail cache, and falls
 * back to an icon; whichever it finds reaches apply, which stores it and emits changed. Each load
 * carries a number from generation_, and an answer whose number is no longer the latest is
 * dropped. setSource may therefore be called while a load is still running.
 */
#include "ui/visualsearch/ResultThumb.h"

#include "core/artwork/IconCache.h"
#include "core/files/FileItem.h"
#include "core/files/ThumbnailCache.h"
#include "media/video/VideoFrames.h"
#include "platform/files/NativePath.h"
#include "platform/threads/WorkPool.h"
#include "remote/cloud/CloudPlaceholders.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QtConcurrent>

#include <charconv>
#include <cmath>

namespace tarnwick {
namespace {

// Fills only what was left empty, so a caller can replace one service and keep the defaults for
// the others.
ResultThumb::Services completed(ResultThumb::Services services)
{
    if (!services.placeholders)
        services.placeholders = CloudSync::CloudPlaceholders::system();
    if (!services.thumbnails)
        services.thumbnails = &ThumbnailCache::shared();
    if (!services.frames)
        services.frames = &ResultThumb::videoFrame;
    return services;
}

// What the worker learnt of the file: the frame, or the item the caches
// are asked for when there is none.
struct Read {
    QImage frame;
    FileItem item;
};

} // namespace

ResultThumb::ResultThumb(const QUrl& url, std::optional<double> time, QObject* parent)
    : ResultThumb(url, time, Services(), parent)
{
}

ResultThumb::ResultThumb(const QUrl& url, std::optional<double> time, Services services, QObject* parent)
    : QObject(parent), services_(completed(std::move(services))), url_(url), time_(time), key_(loadKey(url, time))
{
    load();
}

ResultThumb::~ResultThumb() = default;

void ResultThumb::setSource(const QUrl& url, std::optional<double> time)
{
    const QString key = loadKey(url, time);
    if (key == key_)
        return;
    // All three are set before load, which copies the URL and time into its task.
    url_ = url;
    time_ = time;
    key_ = key;
    load();
}

// The shortest form of 12.5 is "12.5" and stays; that of 3 is "3" and becomes "3.0". Forms with an
// exponent, and values that are not finite, get no ".0".
QString ResultThumb::loadKey(const QUrl& url, std::optional<double> time)
{
    QString seconds = QStringLiteral("-1.0");
    if (time) {
        // The shortest form of a double is far below 64 characters, so to_chars has room and its
        // error code needs no look.
        char digits[64];
        const auto written = std::to_chars(digits, digits + sizeof digits, *time);
        seconds = QString::fromLatin1(digits, written.ptr - digits);
        if (std::isfinite(*time) && !seconds.contains(u'.') && !seconds.contains(u'e'))
            seconds += QStringLiteral(".0");
    }
    return displayText(nativePath(url)) + u'|' + seconds;
}

QImage ResultThumb::videoFrame(const QUrl& file, double seconds)
{
    return VideoFrames::frameAt(nativePath(file), seconds, kFrameTolerance, kFrameSide);
}

namespace {

// `current` tells whether the thumb still wants this load's answer.
QCoro::Task<> loadTask(QPointer<ResultThumb> self, QUrl url, std::optional<double> time,
                       ResultThumb::Services services, std::function<void(QImage, bool)> apply,
                       std::function<bool()> current)
{
    // Named, so the future outlives the wait on it.
    QFuture<Read> reading = QtConcurrent::run(&workPool(), [url, time, services] {
        // Runs on a pool thread and works on copies alone, so the thumb may be deleted meanwhile.
        Read read;
        // Reading frames of a file whose content is in the cloud would
        // download it.
        if (time && !services.placeholders->isDataless(url))
            read.frame = services.frames(url, *time);
        // The item is needed only for the caches, and is built here to keep that work off the main
        // thread.
        if (read.frame.isNull())
            read.item = FileItem(url);
        return read;
    });
    const Read read = co_await reading;
    // The order matters: current reads the thumb through a plain pointer, so self has to be tested
    // first. After each wait the thumb may be gone or may want another file.
    if (!self || !current())
        co_return;
    if (!read.frame.isNull()) {
        apply(read.frame, true);
        co_return;
    }
    ThumbnailCache& cache = *services.thumbnails;
    // A stored picture is applied without a second wait.
    if (std::optional<QImage> stored = cache.cachedImage(read.item, ResultThumb::kThumbnailSize)) {
        apply(*stored, false);
        co_return;
    }
    const std::optional<QImage> made = co_await cache.thumbnail(read.item, ResultThumb::kThumbnailSize);
    // Making the thumbnail was another wait, so both tests are due again.
    if (!self || !current())
        co_return;
    if (made && !made->isNull()) {
        apply(*made, false);
        co_return;
    }
    const int side = int(ResultThumb::kThumbnailSize);
    apply(IconCache::shared().icon(read.item, false, ResultThumb::kThumbnailSize).pixmap(side, side).toImage(),
          false);
}

} // namespace

// If load 1 is still reading when setSource starts load 2, the answer of 1 finds generation_ at 2
// and is dropped. The returned task is not kept: a QCoro task starts at once and runs on without
// its handle.
void ResultThumb::load()
{
    const quint64 generation = ++generation_;
    loadTask(this, url_, time_, services_,
             [this, generation](QImage image, bool frame) { apply(generation, std::move(image), frame); },
             [this, generation] { return generation_ == generation; });
}

// Both fields are set before the signal, so a listener reading image and showsFrame sees them
// agree.
void ResultThumb::apply(quint64 generation, QImage image, bool frame)
{
    if (generation != generation_)
        return;
    image_ = std::move(image);
    frame_ = frame;
    Q_EMIT changed();
}

// Scales until both sides cover the size, then cuts from the middle: a 440 × 220 picture for 100 ×
// 100 becomes 200 × 100, and the copy starts at x = 50.
QImage ResultThumb::filled(QSize size) const
{
    if (image_.isNull() || size.isEmpty())
        return {};
    const QImage covering = image_.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QPoint corner((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2);
    return covering.copy(QRect(corner, size));
}

} // namespace tarnwick
