#pragma once

#include "agent/preview/AgentPreview.h"

#include <QList>

namespace tarnwick::Agent {

// The pass over a previewed plan that looks back at its create-folders
// steps at a place: a new folder that later move or copy steps were to
// fill (their destination has its Simulation::key) but that all of them
// leave empty is taken out of `newFolders` and named in `skipped` with
// " (nothing goes into it)"; a folder no later step fills stays. When the
// folders left differ in number from the names asked for, the summary says
// what is really made. Only later steps count, and only their targets.
// Other previews come back unchanged, in the same order. Keys come from
// the volumes (Simulation::key), so call it off the main thread.
QList<Preview> annotateNewFolders(QList<Preview> previews);

} // namespace tarnwick::Agent
