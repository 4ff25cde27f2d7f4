#pragma once

#include "agent/planner/AgentMatch.h"
#include "agent/planner/AgentSimulation.h"

#include <QList>
#include <QUrl>

// The two filters every step that works on files applies to its targets,
// whatever found them: the match's exclusions, then its version choice.
// Blocking reads of the disk (folder tests, modification dates); never
// fail. Any thread.
namespace tarnwick::Agent {

// The targets, in order, less those the match excludes; the first rule that
// hits drops a target: it is selected (`selection`, compared by pathKey),
// its name matches an excluded name (nameMatches: lower-cased, fnmatch for
// a pattern with "*" or "?", else the name or the name without its last
// extension), or its kind is an excluded one (a folder in the simulated
// state that is no package document counts as a folder, anything else by
// its extension, also when it no longer exists). Unchanged without any
// exclusion.
QList<QUrl> applyingExclusions(const QList<QUrl>& targets, const Match& match, const QList<QUrl>& selection,
                               const Simulation& simulation);

// The exclusions, then the version choice (Relations::filter), so that an
// excluded file never decides which of its family is the latest.
QList<QUrl> filteredTargets(const QList<QUrl>& targets, const Match& match, const QList<QUrl>& selection,
                            const Simulation& simulation);

} // namespace tarnwick::Agent
