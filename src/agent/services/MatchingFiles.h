#pragma once

#include "agent/planner/AgentMatch.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/services/AgentFolderItems.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Turning a step's match into files: the filters on names, kinds, sizes,
// emptiness and dates, each on the output of the one before, as the plan
// preview and the run both evaluate it. Blocking file-system reads; never
// throws. Any thread.
namespace tarnwick::Agent {

// The candidates that pass the match, in their order. What exists and what
// is a folder is the simulated state's answer. `now` is the context's time;
// "today" starts at its local midnight. A match that asks about document
// text, colours or what pictures show returns no files (those searches do
// not run here yet), and writes the sentence that explains why into
// `warning` where there is one; otherwise `warning` is left as it is.
QList<QUrl> matchingFiles(const QList<QUrl>& candidates, const Match& match,
                          const Simulation& simulation, const QDateTime& now,
                          std::optional<QString>& warning);

// The same on the folder's listing (folderItems, recursive with
// `subfolders`), less what earlier steps removed, followed by what they
// create in it (directly, or at any depth with `subfolders`), by path.
// `listed`, when given, receives the status the listing read of each file
// returned that is on disk (not of those only planned).
QList<QUrl> matchingFilesIn(const QUrl& folder, const Match& match,
                            const Simulation& simulation, const QDateTime& now,
                            std::optional<QString>& warning, ListedStatuses* listed = nullptr);

// Whether the pattern matches the file name, both lower-cased: a pattern
// with "*" or "?" as fnmatch(3) without flags against the whole name; any
// other pattern equals the name or the name without its last extension.
bool nameMatches(const QString& pattern, const QString& name);

} // namespace tarnwick::Agent
