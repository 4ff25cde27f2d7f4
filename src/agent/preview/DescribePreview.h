#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The preview of a describe step: keeps the targets the vision model can
// look at or the document index can read that are no folder in the
// simulated state (partitionPicturesAndDocuments; a planned file counts by
// its name), lists the others as skipped, and counts the kept ones in
// "Describe n items". Without a seer, a kept file only the vision model
// can describe (needsPictureModel) gives the problem naming the model.
// Hands on the kept files as known; asks no service.
QCoro::Task<HandedOn> previewDescribe(ToolStage& stage);

} // namespace tarnwick::Agent
