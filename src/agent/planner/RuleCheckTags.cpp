#include "agent/planner/RuleCheckTags.h"

// These rules are not written yet; each stands at its place in the rule
// check's tables and leaves the steps as they are.
namespace tarnwick::Agent::RuleCheck {

void colourFilters(QList<Step>&, const Texts&) {}

void tagSteps(Step&, const StepPass&) {}

void markWithoutColour(Step&, const StepPass&) {}

} // namespace tarnwick::Agent::RuleCheck
