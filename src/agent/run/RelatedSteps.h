#pragma once

#include "agent/planner/AgentRelation.h"

#include <QString>

#include <optional>

namespace tarnwick::Agent {

class StepBranches;

// The run's branch of related: it searches nothing again. What the
// preview found, less what is gone since, is listed in the command's pane
// under the relation's title (nothing when none was found or the pane is
// gone), becomes the result and is handed on; the preview's summary is the
// line and its pairs replace the report's. A step whose source is
// `previous` keeps what its preview found from those files too, so the
// listing, the result and the line speak of the same files.
void addRelatedBranches(StepBranches& table);

// "Related files" (no relation, or all), "Exports", "Sources", "Sources
// without an export", "Exports without a source", "Duplicate copies".
QString relationTitle(const std::optional<Relation>& relation);

} // namespace tarnwick::Agent
