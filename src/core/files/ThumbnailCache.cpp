/*
 * Serves pictures of files from a hash keyed by path, size step and modification time, and has
 * missing ones decoded on a pool of its own. A request looks in the hash, then at the keys known
 * to have no preview, and only then starts a decode and suspends until it ends; a picture is
 * stored before it is returned. A list of the keys in the order they were first stored runs beside
 * the hash and decides what goes when a limit is exceeded.
 */
#include "core/files/ThumbnailCache.h"

#include "platform/threads/ExitDrainedPool.h"

#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <array>
#include <cmath>

namespace tarnwick {
namespace {

// Must stay in ascending order: bucket() takes the first step that is large enough and falls back
// on the last.
constexpr std::array<qint64, 9> kLadder{32, 48, 64, 96, 128, 192, 256, 384, 512};

qint64 estimate(const ThumbnailCache::Key& key)
{
    // Depends on the key alone, so dropping an entry takes off exactly what storing it added. A
    // bucket of 512 counts 1,048,576 bytes, and 128 of those fill the byte budget.
    return key.bucket * key.bucket * 4;
}

double screenScale()
{
    // The cast gives null without an application or with one that has no GUI, and no screen is
    // asked for then.
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        ? QGuiApplication::primaryScreen()
        : nullptr;
    return screen ? screen->devicePixelRatio() : 2.0;
}

// Decoding waits on disks and helper programs, so it keeps off the pool the
// listings and measurements share. It is drained when the application goes:
// a decode still running then would load image plugins the application's
// end is tearing down.
QThreadPool& decodingPool()
{
    static QThreadPool& pool = exitDrainedPool(QThread::idealThreadCount(), std::chrono::seconds(4));
    return pool;
}

} // namespace

ThumbnailCache::ThumbnailCache(std::shared_ptr<const ThumbnailGenerator> generator)
    : generator_(std::move(generator))
{
}

ThumbnailCache& ThumbnailCache::shared()
{
    static ThumbnailCache cache;
    return cache;
}

void ThumbnailCache::setGenerator(std::shared_ptr<const ThumbnailGenerator> generator)
{
    generator_ = std::move(generator);
}

qint64 ThumbnailCache::bucket(double size)
{
    for (const qint64 step : kLadder) {
        // A size of 50 takes the step 64, and a size of exactly 64 stays there.
        if (double(step) >= size)
            return step;
    }
    return kLadder.back();
}

ThumbnailCache::Key ThumbnailCache::key(const FileItem& item, double size)
{
    return {item.path(), bucket(size), double(item.dateModified.toMSecsSinceEpoch()) / 1000.0};
}

std::optional<QImage> ThumbnailCache::cachedImage(const FileItem& item, double size) const
{
    const auto found = cache_.constFind(key(item, size));
    if (found == cache_.cend())
        return std::nullopt;
    return *found;
}

QCoro::Task<std::optional<QImage>> ThumbnailCache::thumbnail(FileItem item, double size)
{
    const Key wanted = key(item, size);
    if (const auto found = cache_.constFind(wanted); found != cache_.cend())
        co_return *found;
    if (item.isDirectory || item.isPackage || iconOnly_.contains(wanted))
        co_return std::nullopt;
    const int edge = int(std::ceil(double(wanted.bucket) * screenScale()));
    // The task holds copies and nothing of the cache itself, so the pool's thread never touches
    // the hash or the lists.
    QFuture<ThumbnailGenerator::Result> generating =
        QtConcurrent::run(&decodingPool(), [generator = generator_, path = wanted.path, edge] {
            return generator->generate(path, edge);
        });
    const ThumbnailGenerator::Result result = co_await generating;
    switch (result.outcome) {
    case ThumbnailGenerator::Outcome::failed:
        co_return std::nullopt;
    case ThumbnailGenerator::Outcome::iconOnly:
        iconOnly_.insert(wanted);
        co_return std::nullopt;
    case ThumbnailGenerator::Outcome::thumbnail:
        break;
    }
    store(wanted, result.image);
    co_return result.image;
}

void ThumbnailCache::store(const Key& key, QImage image)
{
    // Two requests may decode the same key at once; the later one replaces only the picture, so
    // order_ holds no key twice and bytes_ counts each key once.
    if (!cache_.contains(key)) {
        order_.append(key);
        bytes_ += estimate(key);
    }
    cache_.insert(key, std::move(image));
    // Counts first how many of the oldest keys must go, so that order_ is shifted only once. With
    // 900 small pictures stored, one more makes 901 and drops one.
    qsizetype dropping = 0;
    qint64 remaining = order_.size();
    qint64 remainingBytes = bytes_;
    while (remaining > 1 && (remaining > kLimit || remainingBytes > kByteBudget)) {
        remainingBytes -= estimate(order_.at(dropping));
        --remaining;
        ++dropping;
    }
    for (qsizetype index = 0; index < dropping; ++index) {
        cache_.remove(order_.at(index));
        bytes_ -= estimate(order_.at(index));
    }
    order_.remove(0, dropping);
}

size_t qHash(const ThumbnailCache::Key& key, size_t seed)
{
    return qHashMulti(seed, key.path, key.bucket, key.mtime);
}

} // namespace tarnwick
