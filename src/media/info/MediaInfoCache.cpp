/*
 * Answers what a picture, video or document tells of itself from three hashes, and fills them by
 * reading files on a small pool. Its three coroutines share one pattern: build the key, return a
 * stored entry if there is one, else count the read, run the matching MediaInfoReaders function on
 * the pool, suspend until it ends, then store and return. The cached lookups use the same keys and
 * hashes but start no read.
 */
#include "media/info/MediaInfoCache.h"

#include "media/info/MediaInfoReaders.h"
#include "platform/files/DiskQuestions.h"
#include "platform/files/NativePath.h"
#include "platform/threads/ExitDrainedPool.h"

#include <QThreadPool>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace tarnwick {
namespace {

// Reads wait on disks and on the decoding helper, so they keep off the pool
// the listings share; four at a time bound the memory picture decodes take.
// At the program's end those running get one deadline to finish, like
// questions to a disk.
QThreadPool& readingPool()
{
    // Pictures, videos and documents share these four threads, so four slow reads of one kind hold
    // up the others.
    static QThreadPool& pool = exitDrainedPool(4, DiskQuestions::kDeadline);
    return pool;
}

// A key not yet read and a key remembered as giving no facts both come back as none here. image()
// and video() tell them apart by testing the iterator.
template <typename Value>
std::optional<Value> stored(const QHash<QString, std::optional<Value>>& map, const FileItem& item)
{
    const auto found = map.constFind(MediaInfoCache::key(item));
    return found == map.cend() ? std::nullopt : *found;
}

} // namespace

MediaInfoCache& MediaInfoCache::shared()
{
    static MediaInfoCache cache;
    return cache;
}

QString MediaInfoCache::key(const FileItem& item)
{
    return localPath(item.url) + u'|' + QString::number(double(item.dateModified.toMSecsSinceEpoch()) / 1000.0, 'f', 3);
}

std::optional<ImageInfo> MediaInfoCache::cachedImage(const FileItem& item) const { return stored(images_, item); }
std::optional<VideoInfo> MediaInfoCache::cachedVideo(const FileItem& item) const { return stored(videos_, item); }

std::optional<DocInfo> MediaInfoCache::cachedDoc(const FileItem& item) const
{
    const auto found = docs_.constFind(key(item));
    return found == docs_.cend() ? std::nullopt : std::optional(*found);
}


QCoro::Task<std::optional<ImageInfo>> MediaInfoCache::image(FileItem item)
{
    const QString wanted = key(item);
    // The iterator is used up before the coroutine suspends; another call's insert could
    // invalidate one kept across the co_await.
    if (const auto found = images_.constFind(wanted); found != images_.cend())
        co_return *found;
    ++reads_;
    // The worker gets only the path text and touches no member, so the hashes and the counter need
    // no lock.
    QFuture<std::optional<ImageInfo>> reading =
        QtConcurrent::run(&readingPool(), [path = localPath(item.url)] { return MediaInfoReaders::readImageInfo(path); });
    const std::optional<ImageInfo> info = co_await reading;
    images_.insert(wanted, info);
    co_return info;
}

QCoro::Task<std::optional<VideoInfo>> MediaInfoCache::video(FileItem item)
{
    const QString wanted = key(item);
    if (const auto found = videos_.constFind(wanted); found != videos_.cend())
        co_return *found;
    ++reads_;
    QFuture<std::optional<VideoInfo>> reading =
        QtConcurrent::run(&readingPool(), [path = localPath(item.url)] { return MediaInfoReaders::readVideoInfo(path); });
    const std::optional<VideoInfo> info = co_await reading;
    videos_.insert(wanted, info);
    co_return info;
}

QCoro::Task<DocInfo> MediaInfoCache::doc(FileItem item)
{
    const QString wanted = key(item);
    // docs_ holds plain records, so a document that told nothing is still a hit here.
    if (const auto found = docs_.constFind(wanted); found != docs_.cend())
        co_return *found;
    ++reads_;
    QFuture<DocInfo> reading =
        QtConcurrent::run(&readingPool(), [path = localPath(item.url)] { return MediaInfoReaders::readDocInfo(path); });
    const DocInfo info = co_await reading;
    docs_.insert(wanted, info);
    co_return info;
}

} // namespace tarnwick
