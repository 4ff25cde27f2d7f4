#pragma once

#include "remote/sharing/ShareStep.h"

#include <memory>

namespace tarnwick {

class AppState;
class CancelFlag;

// Shows a step of the running share: its text as the status, its fraction,
// whether that is estimated, and the size sent. A step of a run whose flag
// is set changes nothing, so a stopped share's late reports stay unseen.
// Main thread.
void applyShareStep(AppState& state, const ShareStep& step, const std::shared_ptr<CancelFlag>& flag);

} // namespace tarnwick
