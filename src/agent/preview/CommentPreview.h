#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a comment step, by its exact `mode`: "clear" words
// "Clear the comments of n items"; otherwise the text must be given (a
// blank is text), or the step asks for it as its problem and hands on what
// it received; "append" words "Add “text” to the comments of n items",
// any other mode "Comment “text” on n items". Folders count as items. Hands
// on the targets as known; reads nothing, changes no state.
QCoro::Task<HandedOn> previewComment(ToolStage& stage);

} // namespace tarnwick::Agent
