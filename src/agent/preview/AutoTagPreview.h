#pragma once

#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

namespace tarnwick::Agent {

// The most pictures one auto-tag step has looked at, and the most of each
// answer's tags it keeps.
inline constexpr int kAutoTagPictureLimit = 200;
inline constexpr int kAutoTagsPerFile = 4;

// The preview of an auto-tag step: the seer (Tools::seer) looks at the
// step's pictures (partitionPictures; the other targets are listed as
// skipped) one at a time, in order, the first 200 only, each announced
// to `progress` as "Looking at i of n: name". A picture keeps the first
// four tags of its answer as its proposal (`autoTags`); one without an
// answer or tags is listed as skipped. The targets become the pictures
// with a proposal, counted in "Tag n items by what they show", and are
// handed on as known. Without a seer, a step with pictures gets the
// problem naming the model and hands on what it received; nothing else
// changes. Suspends at every request.
QCoro::Task<HandedOn> previewAutoTag(ToolStage& stage);

} // namespace tarnwick::Agent
