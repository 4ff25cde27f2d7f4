/*
 * Decides whether a stored folder pair belongs to two given folders, comparing left with left and
 * right with right.
 */
#include "files/compare/ComparedPair.h"

#include "core/files/ResolvedPath.h"

namespace tarnwick {

bool ComparedPair::matches(const QUrl& leftFolder, const QUrl& rightFolder) const
{
    return standardizedPath(left) == standardizedPath(leftFolder)
        && standardizedPath(right) == standardizedPath(rightFolder);
}

} // namespace tarnwick
