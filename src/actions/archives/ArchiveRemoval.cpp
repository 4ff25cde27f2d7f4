/*
 * Groups URLs inside ZIP archives by archive, so that each archive gets one entry holding the
 * paths to remove from it.
 */
#include "actions/archives/ArchiveRemoval.h"

#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"

#include <algorithm>

namespace tarnwick::ArchiveBrowser {

QList<Removal> removalPlan(const QList<QUrl>& urls)
{
    QList<Removal> plan;
    for (const QUrl& url : urls) {
        const auto entry = split(url);
        if (!entry || entry->second.isEmpty())
            continue;
        const auto& [archive, inner] = *entry;
        if (pathExtension(lastPathComponent(archive)).toLower() != QStringLiteral("zip"))
            continue;
        // Searching the plan itself, rather than a hash, keeps the archives in the order they
        // first appear.
        const auto known = std::ranges::find(plan, archive, &Removal::archive);
        if (known == plan.end())
            plan.append({archive, {inner}});
        else
            known->paths.append(inner);
    }
    return plan;
}

} // namespace tarnwick::ArchiveBrowser
