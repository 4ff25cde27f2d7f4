/*
 * Remembers load failures in one mutex-guarded table, looked up by keys that change whenever a
 * file's modification time does.
 */
#include "files/text/BinaryFileCache.h"

#include <QLocale>

namespace tarnwick {

BinaryFileCache& BinaryFileCache::shared()
{
    static BinaryFileCache cache;
    return cache;
}

QString BinaryFileCache::versionKey(const QString& path, const QDateTime& modified)
{
    // 1500 ms becomes "1.5", so the key ends in "|1.5".
    const double seconds = double(modified.toMSecsSinceEpoch()) / 1000.0;
    return path + u'|' + QString::number(seconds, 'g', QLocale::FloatingPointShortest);
}

void BinaryFileCache::store(bool failed, const QString& key)
{
    std::lock_guard hold(lock_);
    if (known_.size() > kCapacity)
        known_.clear();
    known_.insert(key, failed);
}

bool BinaryFileCache::failed(const QString& key) const
{
    std::lock_guard hold(lock_);
    // A version never stored, or since cleared, reads as not failed.
    return known_.value(key, false);
}

qsizetype BinaryFileCache::count() const
{
    std::lock_guard hold(lock_);
    return known_.size();
}

} // namespace tarnwick
