#pragma once

#include "agent/planner/RuleCheckTexts.h"

// The command planner's own passes over the tools the wording decides,
// run as stages of the rule check.
namespace tarnwick::Agent::RuleCheck {

// Video downloads, best parts, shot splits, resizes, fonts turned off and
// tool windows, as the unquoted command and its link ask (applyToolPhrases).
void fixVideoSteps(QList<Step>& steps, const Texts& texts);
// The tools the command's intents want (applyIntents on the unquoted
// command), then every step's options from its words (fillOptions).
void fixFeatureSteps(QList<Step>& steps, const Texts& texts);

} // namespace tarnwick::Agent::RuleCheck
