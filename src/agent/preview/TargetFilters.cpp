/*
 * Narrows a step's targets by what its match rules out. A target is tested against the selection,
 * the excluded names and the excluded kinds, stopping at the first hit; what remains goes to the
 * version filter.
 */
#include "agent/preview/TargetFilters.h"

#include "agent/services/AgentFolderItems.h"
#include "agent/services/MatchingFiles.h"
#include "core/files/FileKind.h"
#include "files/relations/Versions.h"
#include "platform/files/FileResources.h"
#include "platform/files/PathKey.h"

#include <QSet>

#include <algorithm>

namespace tarnwick::Agent {
namespace {

FileKind kindOf(const QUrl& target, const Simulation& simulation)
{
    // A package is a folder on disk that counts as one document, so it is judged by its extension
    // like a file.
    if (simulation.isFolder(target) && !isPackageDocument(target))
        return FileKind::folder;
    return FileKind::fromExtension(pathExtension(itemName(target)).toLower());
}

} // namespace

QList<QUrl> applyingExclusions(const QList<QUrl>& targets, const Match& match, const QList<QUrl>& selection,
                               const Simulation& simulation)
{
    if (!match.hasExclusions())
        return targets;
    QSet<QString> selected;
    if (match.excludeSelection) {
        // The path keys are collected once into a set, so testing a target doesn't walk the
        // selection again.
        for (const QUrl& url : selection)
            selected.insert(pathKey(url));
    }
    const auto excluded = [&](const QUrl& target) {
        if (!selected.isEmpty() && selected.contains(pathKey(target)))
            return true;
        const QString name = itemName(target);
        if (std::any_of(match.excludeNames.begin(), match.excludeNames.end(),
                        [&](const QString& pattern) { return nameMatches(pattern, name); }))
            return true;
        // The kind comes last because finding it asks the simulation about the target; without
        // excluded kinds that question is skipped.
        if (match.excludeKinds.isEmpty())
            return false;
        const FileKind kind = kindOf(target, simulation);
        return std::any_of(match.excludeKinds.begin(), match.excludeKinds.end(),
                           [&](Kind excludedKind) { return excludedKind.matches(kind); });
    };
    QList<QUrl> kept;
    for (const QUrl& target : targets) {
        if (!excluded(target))
            kept.append(target);
    }
    return kept;
}

QList<QUrl> filteredTargets(const QList<QUrl>& targets, const Match& match, const QList<QUrl>& selection,
                            const Simulation& simulation)
{
    return Relations::filter(applyingExclusions(targets, match, selection, simulation), match.version);
}

} // namespace tarnwick::Agent
