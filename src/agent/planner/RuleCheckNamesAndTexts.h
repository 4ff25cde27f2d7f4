#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: names, texts, descriptions and grouping.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// An archive or disk image of a folder the command names.
void archiveOfNamedFolder(QList<Step>& steps, const Texts& texts);

// Rules of the step pass.
// A rename with "{name}".
void renameWithName(Step& step, const StepPass& pass);
// What an organize step groups by.
void organizeGrouping(Step& step, const StepPass& pass);
// Description, text, names and `against` cleaned up.
void descriptionAndTextCleanup(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
