/*
 * Copies one step of a share into the sharing state, unless its run was cancelled.
 */
#include "state/ShareSteps.h"

#include "core/jobs/CancelFlag.h"
#include "state/AppState.h"
#include "state/sharing/Sharing.h"

namespace tarnwick {

void applyShareStep(AppState& state, const ShareStep& step, const std::shared_ptr<CancelFlag>& flag)
{
    // A null flag counts as not cancelled, so the step is shown.
    if (flag && flag->isCancelled())
        return;
    state.sharing().setShareStatus(step.text);
    state.sharing().setShareFraction(step.fraction);
    state.sharing().setShareEstimated(step.estimated);
    state.sharing().setShareTotal(step.total);
}

} // namespace tarnwick
