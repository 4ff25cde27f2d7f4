/*
 * Decides whether a path bar keeps its deeper trail or starts over at the new folder.
 */
#include "core/panes/CrumbTrail.h"

#include "core/files/ResolvedPath.h"

namespace tarnwick {

QUrl extendedCrumbTrail(const std::optional<QUrl>& trail, const QUrl& folder)
{
    if (!trail)
        return folder;
    const QString trailPath = standardizedPath(*trail);
    const QString folderPath = standardizedPath(folder);
    // The added slash keeps "/a/bc" from counting as inside "/a/b"; "/" needs its own test, since
    // it would become "//".
    const bool inside = trailPath == folderPath || folderPath == u"/"
        || trailPath.startsWith(folderPath + u'/');
    return inside ? *trail : folder;
}

} // namespace tarnwick
