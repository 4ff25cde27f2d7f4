#include "agent/planner/RuleCheckSizeBuckets.h"

// These rules are not written yet; each stands at its place in the rule
// check's tables and leaves the steps as they are.
namespace tarnwick::Agent::RuleCheck {

void sizeBuckets(QList<Step>&, const Texts&) {}

void sizeClauseIntoFolder(QList<Step>&, const Texts&) {}

} // namespace tarnwick::Agent::RuleCheck
