/*
 * Looks at the disk again before a step acts, since items may have gone or changed after the
 * preview. The folder tests go through targetStatus and so follow links, while stepInput uses
 * entryStatus, which sees the link itself. lastRunnablePreview only searches the list it is given.
 */
#include "agent/run/RunChecks.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/services/PreviewTargetGuards.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QDir>

#include <algorithm>

namespace tarnwick::Agent {

bool isExistingFolder(const QUrl& url)
{
    const std::optional<EntryStatus> target = targetStatus(entryPath(url));
    return target && target->isFolder();
}

QList<QUrl> existingFolders(const QList<QUrl>& urls)
{
    QList<QUrl> kept;
    for (const QUrl& url : urls)
        if (isExistingFolder(url))
            kept.append(url);
    return kept;
}

QList<QUrl> stepInput(const QList<QUrl>& urls, Tool tool)
{
    const bool dropsLinks = dropsSymlinks(tool);
    QList<QUrl> kept;
    kept.reserve(urls.size());
    for (const QUrl& url : urls) {
        const std::optional<EntryStatus> status = entryStatus(entryPath(url));
        // No status means the item is gone. A dangling link still has a status of its own, so it
        // stays unless the tool drops links.
        if (status && !(dropsLinks && status->type == EntryStatus::Type::link))
            kept.append(url);
    }
    return kept;
}

std::optional<QString> destinationLinkRefusal(const QUrl& destination, bool previewedLink)
{
    if (previewedLink)
        return std::nullopt;
    return linkRefusal(destination, fileURL(QDir::homePath()));
}

std::optional<Preview> lastRunnablePreview(const QList<Preview>& previews)
{
    // Searches from the end: if only the third of three previews has a problem, the second is
    // returned.
    const auto found = std::find_if(previews.rbegin(), previews.rend(),
                                    [](const Preview& preview) { return !preview.problem; });
    if (found == previews.rend())
        return std::nullopt;
    return *found;
}

} // namespace tarnwick::Agent
