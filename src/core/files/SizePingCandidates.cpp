#include "core/files/SizePingCandidates.h"

namespace tarnwick {

QHash<QUrl, qint64> sizePingCandidates(const QList<FileItem>& items,
                                       QHash<QUrl, QDateTime>& firstSeen, const QDateTime& now)
{
    constexpr qint64 kSettledMs = 120'000;
    constexpr qint64 kLongestWatchMs = 300'000;
    // Worked out once: the clock's time may be local, which would be
    // converted anew for every item of a big folder.
    const qint64 nowMs = now.toMSecsSinceEpoch();
    QHash<QUrl, qint64> result;
    QHash<QUrl, QDateTime> seen;
    for (const FileItem& item : items) {
        if (item.isDirectory || item.isParentLink || item.isSymlink)
            continue;
        if (item.size != 0 && nowMs - item.dateModified.toMSecsSinceEpoch() >= kSettledMs)
            continue;
        const QDateTime first = firstSeen.value(item.url, now);
        seen.insert(item.url, first);
        if (first.msecsTo(now) <= kLongestWatchMs && result.size() < kMostSizePings)
            result.insert(item.url, item.size);
    }
    firstSeen = std::move(seen);
    return result;
}

} // namespace tarnwick
