#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of an open-tool step: the tool its `format` option names
// (OpenTarget), and what it opens with (OpenTarget::resolve) as the
// targets and the destination; the tool's problem only when the source
// stage left none, its note as the warning, and "Open <tool><detail> —
// you take it from there". An unknown tool is "Which tool should open?"
// and nothing else. Changes nothing in the simulation; hands on the
// targets. Reads the disk on the global thread pool.
QCoro::Task<HandedOn> previewOpenTool(ToolStage& stage);

} // namespace tarnwick::Agent
