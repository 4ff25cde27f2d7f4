#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// The rules of the rule check that decide which tools a plan uses: trash
// only when the user clearly asks to delete, move or copy as the verb says,
// the search that a duplicates command needs, upscale and extract steps by
// their words, what a lone show or select step really is, preflight or
// brand check, and no open step that opens nothing new.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// Without an allowing trash verdict no trash step stays.
void removeUnaskedTrash(QList<Step>& steps, const Texts& texts);
// A copy word turns move steps into copies, a move word copies into moves,
// unless the verb is negated or both kinds of verb stand.
void swapMoveAndCopy(QList<Step>& steps, const Texts& texts);
// A duplicates word puts a duplicates search in front of the steps that
// filtered files, and a trash step behind it when deleting is asked for.
void addDuplicateSearch(QList<Step>& steps, const Texts& texts);
// Upscale words make an upscale step (of a describe or auto-tag step, or
// after a closing select or show) with the command's factor, mode and
// folder; without them no upscale step stays.
void settleUpscaleSteps(QList<Step>& steps, const Texts& texts);
// Extract words turn moves and copies into extractions unless a move or
// copy verb stands too; without them no extract step stays.
void settleExtractSteps(QList<Step>& steps, const Texts& texts);
// An open step of the current folder goes unless opening is all the plan
// does and the command says open; so does an open step of a folder a link
// step names, unless the command says open.
void dropIdleOpenSteps(QList<Step>& steps, const Texts& texts);

// Rules of the step pass.
// A show step of a one-step plan is a select when the command only selects.
void showMeansSelect(Step& step, const StepPass& pass);
// A show or select step describes when the command asks what pictures
// show and no step describes yet.
void describeInsteadOfListing(Step& step, const StepPass& pass);
// An organize step with a new name renames when the command says rename
// and names no grouping.
void organizeMeansRename(Step& step, const StepPass& pass);
// A lone select or show step finds related files when the command speaks
// of related files or of sources.
void relatedInsteadOfListing(Step& step, const StepPass& pass);
// A related step finds what the command names, else what the model said,
// else everything related; it never searches by a description.
void settleRelation(Step& step, const StepPass& pass);
// A check is a brand check exactly when a brand word stands; neither
// checks folders.
void preflightOrBrandCheck(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
