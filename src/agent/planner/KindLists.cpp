/*
 * Small edits on lists of kinds: sorting, and removals that keep the remaining order.
 */
#include "agent/planner/KindLists.h"

#include <algorithm>

namespace tarnwick::Agent {

// Works on its own copy, so the caller's order survives.
QList<Kind> sortedByName(QList<Kind> kinds)
{
    std::sort(kinds.begin(), kinds.end(), [](Kind left, Kind right) {
        return left.rawValue() < right.rawValue();
    });
    return kinds;
}

QList<Kind> withoutFolders(QList<Kind> kinds)
{
    removeFolderKind(kinds);
    return kinds;
}

void removeFolderKind(QList<Kind>& kinds)
{
    kinds.removeAll(Kind::folder);
}

void removeKinds(QList<Kind>& kinds, const QSet<Kind>& removed)
{
    kinds.removeIf([&](Kind kind) { return removed.contains(kind); });
}

// Without excluded kinds the list stays unchanged.
void removeExcludedKinds(QList<Kind>& kinds, const Step& step)
{
    kinds.removeIf([&](Kind kind) { return step.match.excludeKinds.contains(kind); });
}

} // namespace tarnwick::Agent
