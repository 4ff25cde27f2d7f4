#include "agent/planner/RuleCheckNamesAndTexts.h"

// These rules are not written yet; each stands at its place in the rule
// check's tables and leaves the steps as they are.
namespace tarnwick::Agent::RuleCheck {

void archiveOfNamedFolder(QList<Step>&, const Texts&) {}

void renameWithName(Step&, const StepPass&) {}

void organizeGrouping(Step&, const StepPass&) {}

void descriptionAndTextCleanup(Step&, const StepPass&) {}

} // namespace tarnwick::Agent::RuleCheck
