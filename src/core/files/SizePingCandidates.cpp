#include "core/files/SizePingCandidates.h"

namespace tarnwick {
namespace {

constexpr qint64 kSettledMs = 120'000;
constexpr qint64 kLongestWatchMs = 300'000;

// Whether the item may still be growing; `nowMs` is worked out once by the
// caller: the clock's time may be local, which would be converted anew for
// every item of a big folder.
bool mayChange(const FileItem& item, qint64 nowMs)
{
    if (item.isDirectory || item.isParentLink || item.isSymlink)
        return false;
    return item.size == 0 || nowMs - item.dateModified.toMSecsSinceEpoch() < kSettledMs;
}

} // namespace

QHash<QUrl, qint64> sizePingCandidates(const QList<FileItem>& items, QHash<QUrl, QDateTime>& firstSeen,
                                       const QDateTime& now, const std::optional<QDateTime>& noticed)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    const QDateTime unseen = noticed.value_or(now);
    QHash<QUrl, qint64> result;
    QHash<QUrl, QDateTime> seen;
    for (const FileItem& item : items) {
        if (!mayChange(item, nowMs))
            continue;
        const QDateTime first = firstSeen.value(item.url, unseen);
        seen.insert(item.url, first);
        if (first.msecsTo(now) <= kLongestWatchMs && result.size() < kMostSizePings)
            result.insert(item.url, item.size);
    }
    firstSeen = std::move(seen);
    return result;
}

bool hasSizePingCandidate(const QList<FileItem>& items, const QHash<QUrl, QDateTime>& firstSeen,
                          const QDateTime& now)
{
    const qint64 nowMs = now.toMSecsSinceEpoch();
    for (const FileItem& item : items) {
        if (!mayChange(item, nowMs))
            continue;
        const auto first = firstSeen.constFind(item.url);
        if (first == firstSeen.cend() || first->msecsTo(now) <= kLongestWatchMs)
            return true;
    }
    return false;
}

} // namespace tarnwick
