#pragma once

#include "agent/planner/AgentKind.h"
#include "agent/planner/AgentStep.h"

#include <QList>
#include <QSet>

// Edits of the kind lists of a step's match, as the rule check trims them.
// Pure, or an in-place edit that keeps the order of what it keeps.
namespace tarnwick::Agent {

// The kinds ascending by raw name ("archive" before "audio"), the order the
// rule check compares kind lists in.
QList<Kind> sortedByName(QList<Kind> kinds);
// The kinds without folder.
QList<Kind> withoutFolders(QList<Kind> kinds);
void removeFolderKind(QList<Kind>& kinds);
void removeKinds(QList<Kind>& kinds, const QSet<Kind>& removed);
// Every kind the step's match already excludes.
void removeExcludedKinds(QList<Kind>& kinds, const Step& step);

} // namespace tarnwick::Agent
