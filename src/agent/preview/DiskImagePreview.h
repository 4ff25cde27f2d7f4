#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a disk-image step: one image of every target in the
// folder of the first, named after the only target less its extension, or
// after that folder for several. The image is an ISO 9660 one, named
// ".iso" as the archive tool's disk-image format writes it. The wanted
// name, unnumbered and never looked for. Writes the summary and hands on
// the image; without targets it writes nothing and hands on what it
// received. Reads no disk.
QCoro::Task<HandedOn> previewDiskImage(ToolStage& stage);

} // namespace tarnwick::Agent
