#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: tags and colour filters.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// Colour filters of the match.
void colourFilters(QList<Step>& steps, const Texts& texts);

// Rules of the step pass.
// Tag and untag steps.
void tagSteps(Step& step, const StepPass& pass);
// A mark without a colour.
void markWithoutColour(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
