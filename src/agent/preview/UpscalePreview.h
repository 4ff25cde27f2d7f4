#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of an upscale step (factor 4 in the photo mode when the step
// gives none): the pictures image conversion reads, less those too large
// (a result over 150,000,000 pixels, or a source over 18,750,000), which
// are listed as skipped with the size they would have; a cloud-only picture
// or one whose size cannot be read is taken unread. Each gets its
// upscaleOutput, in the destination the step names (recorded as made when
// missing) or beside it; the outputs are recorded in the simulated state
// and handed on. A missing network is the problem but the outputs, summary
// and long-job warning (from 11 pictures) stay; a refused destination ends
// the step, which then hands on what it received. Reads the disk off the
// main thread.
QCoro::Task<HandedOn> previewUpscale(ToolStage& stage);

} // namespace tarnwick::Agent
