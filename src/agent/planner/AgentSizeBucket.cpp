/*
 * Checks that the item exists, measures it once, then tries the buckets in list order.
 */
#include "agent/planner/AgentSizeBucket.h"

#include "core/fileops/FileCopier.h"
#include "platform/files/FileSystem.h"

namespace tarnwick::Agent {

std::optional<QString> SizeBucket::matching(const QUrl& item, const QList<SizeBucket>& buckets)
{
    if (!entryExists(item))
        return std::nullopt;
    const qint64 size = FileCopier::itemSize(item);
    for (const SizeBucket& bucket : buckets) {
        // An absent bound always passes. With buckets up to 100 and from 100, a size of 100 fits
        // both and gets the first one's name.
        if ((!bucket.min || *bucket.min <= size) && (!bucket.max || *bucket.max >= size))
            return bucket.name;
    }
    return std::nullopt;
}

} // namespace tarnwick::Agent
