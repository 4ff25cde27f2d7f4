#include "agent/planner/RuleCheckMatchFilters.h"

// These rules are not written yet; each stands at its place in the rule
// check's tables and leaves the steps as they are.
namespace tarnwick::Agent::RuleCheck {

void sizeLimitsOfMatch(QList<Step>&, const Texts&) {}

void olderThanDaysOfMatch(QList<Step>&, const Texts&) {}

void modifiedWithTimeWord(Step&, const StepPass&) {}

void exclusionsWithExceptWord(Step&, const StepPass&) {}

void versionWithVersionWord(Step&, const StepPass&) {}

void exceptClauseAndVersion(Step&, const StepPass&) {}

void subfoldersWithSubfolderWord(Step&, const StepPass&) {}

void matchFromWords(Step&, const StepPass&) {}

void sourceFromWords(Step&, const StepPass&) {}

void scopeWithIndexWord(Step&, const StepPass&) {}

void includedAlsoExcluded(Step&, const StepPass&) {}

} // namespace tarnwick::Agent::RuleCheck
