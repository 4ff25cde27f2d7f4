#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: what a trash step must keep.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// A trash step with a keep list.
void trashWithKeepList(QList<Step>& steps, const Texts& texts);

// Rules of the step pass.
// A trash step that keeps only the latest version.
void trashKeepsOnlyLatest(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
