#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: tags and colour filters.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// Colour filters of the match.
void colourFilters(QList<Step>& steps, const Texts& texts);
// A colour tag the command names as what files carry ("the red tagged
// files", "with the green tag", "с красной меткой", "se štítkem modrá")
// filters every step that looks for files, except the tag steps that set
// it: a tag colour is no picture colour and never leaves a step unfiltered.
void tagFilters(QList<Step>& steps, const Texts& texts);

// The colour tags the lower-case text names as carried by files, each once,
// in text order.
QStringList carriedTags(const QString& lower);

// Rules of the step pass.
// Tag and untag steps.
void tagSteps(Step& step, const StepPass& pass);
// A mark without a colour.
void markWithoutColour(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
