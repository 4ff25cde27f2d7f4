/*
 * Picks the wait by the first case that fits, so the mount table is searched only for files that
 * are not placeholders.
 */
#include "search/indexer/IndexingPace.h"

#include "remote/lucidlink/LucidLink.h"

namespace tarnwick::IndexingPace {

double pacingDelay(const QUrl& file, const CloudSync::CloudPlaceholders& placeholders,
                   const QList<MountEntry>& mounts)
{
    if (placeholders.isDataless(file))
        return kPlaceholderSeconds;
    if (LucidLink::mountPoint(file, mounts))
        return kFilespaceSeconds;
    return kLocalSeconds;
}

} // namespace tarnwick::IndexingPace
