#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a resize step: the pictures image conversion reads, less
// those already at the fitted size (listed as skipped with it); a
// cloud-only picture or one whose size cannot be read is taken unread.
// Each gets its resizedURL beside it, numbered past what the simulated
// state holds, and recorded there at once, so the step's own copies never
// share a name; the copies are handed on. Pictures that would grow are the
// warning. Without a size the step's problem asks for one and it hands on
// what it received. Reads the disk off the main thread.
QCoro::Task<HandedOn> previewResize(ToolStage& stage);

} // namespace tarnwick::Agent
