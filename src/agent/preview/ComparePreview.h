#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a compare step: the simulation's open folder (left)
// against the other pane's folder (right), as both are on disk, hidden
// items left out, by size and date only (FolderCompare), names folded when
// either volume folds case. The targets are the items only here, then those
// that differ, as URLs below the open folder; items only there are counted,
// never listed. The destination is the other folder; the summary counts
// all three. Without an open folder, or without a folder in the other pane,
// the problem says which. Hands on the targets. Walks both trees on the
// global thread pool.
QCoro::Task<HandedOn> previewCompare(ToolStage& stage);

} // namespace tarnwick::Agent
