#include "agent/planner/RuleCheckTrashKeep.h"

// These rules are not written yet; each stands at its place in the rule
// check's tables and leaves the steps as they are.
namespace tarnwick::Agent::RuleCheck {

void trashWithKeepList(QList<Step>&, const Texts&) {}

void trashKeepsOnlyLatest(Step&, const StepPass&) {}

} // namespace tarnwick::Agent::RuleCheck
