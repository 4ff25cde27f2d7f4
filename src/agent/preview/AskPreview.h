#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of an ask step, where the plan asks the user instead of
// acting: its problem says the command needs clarifying (the question is
// the plan's reply). Nothing else is written; hands on its targets, none.
QCoro::Task<HandedOn> previewAsk(ToolStage& stage);

} // namespace tarnwick::Agent
