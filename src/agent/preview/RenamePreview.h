#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a rename step: the new names plannedRenames gives its
// targets (files and folders alike) under the step's template. With
// "{content}" the vision model (the context's `seer`) is asked for a name
// of each of the first 200 targets it can look at, strictly one after
// another, each preceded by the progress line "Looking at P of N: name";
// the targets without a name are listed as skipped, and without a seer the
// step's problem says how to set one up (the names then fall back to the
// stems). A planning problem is kept only when the step has none yet. Each
// planned rename moves the item in the simulated state and in the origin
// map; the new locations, in rename order, are handed on, known now.
QCoro::Task<HandedOn> previewRename(ToolStage& stage);

} // namespace tarnwick::Agent
