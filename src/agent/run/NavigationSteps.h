#pragma once

#include "agent/planner/AgentStep.h"
#include "agent/run/AgentEntry.h"

#include <QList>
#include <QString>
#include <QUrl>

namespace tarnwick::Agent {

class StepBranches;

// The run's branches of create_folders, select, show and open: quick work on
// the main thread, no background task.
//
// - create_folders without a source makes the preview's new folders in its
//   destination (the destination first, when missing), journals each folder
//   made and leaves them as the last created folders; with a source it makes
//   the step's folders inside each input folder (inside the last created
//   folders when the source is `previous` right after a create_folders
//   step). Neither changes the result or what is handed on.
// - select shows and selects the inputs in the pane; show lists them under
//   the match's summary; both make them the result and hand them on.
// - open takes the pane to the preview's destination.
void addNavigationBranches(StepBranches& table);

// One createdFolder entry per folder, in order.
Journal createdFolderEntries(const QList<QUrl>& folders);

// The title of a show listing: the match's kinds ("Files" for files alone),
// description, colours, first two names and size bounds, joined by " · ";
// "Found: <found>" when the match sets none of them.
QString matchSummary(const Step& step, qsizetype found);

} // namespace tarnwick::Agent
