#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a select or show step: "Select" or "Show", the count of
// its targets as the source stage left them, and the source phrase. What
// the source stage wrote stays; nothing is planned. Hands on the targets.
QCoro::Task<HandedOn> previewSelection(ToolStage& stage);

} // namespace tarnwick::Agent
