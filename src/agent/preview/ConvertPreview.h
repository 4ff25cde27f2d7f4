#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a convert step: the targets a converter turns into the
// step's format (isConvertible; folders and files already in it are
// skipped), each planned as a copy beside it named with the format as the
// plan wrote it (convertedURLs; neither looked for nor numbered), recorded
// in the simulated state and handed on. Without a format the step's
// problem asks for one and it hands on what it received. Reads the disk off
// the main thread.
QCoro::Task<HandedOn> previewConvert(ToolStage& stage);

} // namespace tarnwick::Agent
