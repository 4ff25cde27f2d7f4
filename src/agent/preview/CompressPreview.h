#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace tarnwick::Agent {

// The preview of a compress step: the targets the compression tool reduces
// (isCompressible), handed on themselves; the summary gives the size asked
// for ("about 2 MB each", or "about 50% of the size"). Nothing is recorded
// in the simulated state. Reads the disk off the main thread.
QCoro::Task<HandedOn> previewCompress(ToolStage& stage);

// "about 2 MB each" for a target size of 1 byte or more, else "about 13% of
// the size" (the ratio in percent, rounded half away from zero; a ratio
// that gives no finite percentage counts as 0.5). Pure.
QString compressSizePhrase(qint64 targetBytes, double ratio);

} // namespace tarnwick::Agent
