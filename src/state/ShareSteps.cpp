#include "state/ShareSteps.h"

#include "core/jobs/CancelFlag.h"
#include "state/AppState.h"

namespace tarnwick {

void applyShareStep(AppState& state, const ShareStep& step, const std::shared_ptr<CancelFlag>& flag)
{
    if (flag && flag->isCancelled())
        return;
    state.setShareStatus(step.text);
    state.setShareFraction(step.fraction);
    state.setShareEstimated(step.estimated);
    state.setShareTotal(step.total);
}

} // namespace tarnwick
