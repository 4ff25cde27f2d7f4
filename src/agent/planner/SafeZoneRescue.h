#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentPlan.h"

#include <QString>

#include <optional>

namespace tarnwick::Agent {

// The plan for a command about a video's safe zones ("сейф-зона", "safe
// zone", "bezpečná zóna") that the model declined: the model does not know
// that the preflight check answers it. One preflight step on the selection,
// or on the folder's videos when nothing is selected, against the platform
// the command names (empty when it names none). None for any other command.
// Pure.
std::optional<Plan> safeZonePlan(const QString& command, const Context& context);

} // namespace tarnwick::Agent
