#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a trash step: locked targets stay (`locked`) unless the
// targets are known only after the step before runs; the others are
// recorded as gone, with everything below them, so later steps no longer
// see them. The warning adds that undo puts them back, except when nothing
// goes. Hands on nothing. Reads the disk on the global thread pool.
QCoro::Task<HandedOn> previewTrash(ToolStage& stage);

} // namespace tarnwick::Agent
