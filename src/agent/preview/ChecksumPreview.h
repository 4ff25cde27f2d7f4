#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a checksum step: the targets that are no folder in the
// simulated state, planned files included (folders are listed as skipped),
// summed with the algorithm the step's `format` names by its exact raw
// value (SHA-256 for any other text). Writes targets, skipped and summary
// and hands on the files; reads no file's content, only whether each is a
// folder, off the main thread.
QCoro::Task<HandedOn> previewChecksum(ToolStage& stage);

} // namespace tarnwick::Agent
