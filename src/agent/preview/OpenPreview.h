#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of an open step: the folder its place and `inside` name
// becomes the simulation's open folder, so later steps work there. Without
// a place, or when the folder is none as the plan leaves things, the
// problem says so and the open folder stays. Hands on its targets (none).
// Reads the disk on the global thread pool.
QCoro::Task<HandedOn> previewOpen(ToolStage& stage);

} // namespace tarnwick::Agent
