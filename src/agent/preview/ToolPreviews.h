#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of the step's tool, between the step's source stage and its
// closing checks (previewPlan): one branch per tool, by the preview that
// owns it. A branch is given the ToolStage and hands back what the next
// step receives (HandedOn); it may write the step's preview, the simulated
// state and the run's check-failures mark, new folders and origin map,
// never the preview's outputs, cloudOnly or confirm. A tool whose preview
// is not written yet hands on the step's targets and writes nothing else.
// Suspends only where a branch waits for a service.
QCoro::Task<HandedOn> previewTool(ToolStage& stage);

} // namespace tarnwick::Agent
