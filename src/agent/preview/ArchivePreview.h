#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of an archive step: one archive of every target, files and
// folders alike, in the folder of the first, in the format the step's
// `format` names by its exact raw value (zip for any other text). Named
// after the only target less its extension, or "Archive" for several; the
// wanted name, unnumbered and never looked for (the run numbers a taken
// one). Writes the summary and hands on the archive; without targets it
// writes nothing and hands on what it received. Reads no disk.
QCoro::Task<HandedOn> previewArchive(ToolStage& stage);

} // namespace tarnwick::Agent
