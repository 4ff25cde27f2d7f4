#pragma once

#include "agent/preview/AgentPreview.h"

#include <QList>

namespace tarnwick::Agent {

// Whether a previewed plan may be run: some step has to act (a step acts
// when it does not do nothing, Preview::doesNothing) and no step may carry
// a problem. Warnings, skipped and locked items do not count. An empty
// list cannot run. Pure.
bool canRunPlan(const QList<Preview>& previews);

} // namespace tarnwick::Agent
