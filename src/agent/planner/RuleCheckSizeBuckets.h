#pragma once

#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: size buckets and size-based moves.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// Size buckets: the whole plan becomes one organize step.
void sizeBuckets(QList<Step>& steps, const Texts& texts);
// A size clause moved into a folder.
void sizeClauseIntoFolder(QList<Step>& steps, const Texts& texts);

} // namespace tarnwick::Agent::RuleCheck
