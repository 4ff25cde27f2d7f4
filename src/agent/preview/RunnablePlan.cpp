/*
 * Two scans over the previews decide whether a plan can run; none_of passes an empty list, so
 * any_of is what refuses it.
 */
#include "agent/preview/RunnablePlan.h"

#include <algorithm>

namespace tarnwick::Agent {

bool canRunPlan(const QList<Preview>& previews)
{
    const auto hasProblem = [](const Preview& preview) { return preview.problem.has_value(); };
    const auto acts = [](const Preview& preview) { return !preview.doesNothing(); };
    return std::none_of(previews.begin(), previews.end(), hasProblem)
        && std::any_of(previews.begin(), previews.end(), acts);
}

} // namespace tarnwick::Agent
