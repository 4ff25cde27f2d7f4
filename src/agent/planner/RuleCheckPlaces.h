#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: where a step works and where its results go: the place and the subfolder the
// command names, the move or copy the model forgot after a working step or
// a new folder, the destination folder phrase, a download before its link
// is shared.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// The place word for the only step that writes into a destination.
void placeWordForDestination(QList<Step>& steps, const Texts& texts);
// A move or copy step after a working step or after a new folder.
void moveAfterWorkingStep(QList<Step>& steps, const Texts& texts);
// The destination folder phrase of move and copy steps.
void destinationFolderPhrase(QList<Step>& steps, const Texts& texts);
// A video download runs before the sharing of its link.
void downloadBeforeShare(QList<Step>& steps, const Texts& texts);

// Rules of the step pass.
// `inside` stays only when the command names it, in the user's capitalisation.
void insideNamedByCommand(Step& step, const StepPass& pass);
// The place stays only with one of its place words.
void placeWithPlaceWord(Step& step, const StepPass& pass);
// A place the command owns as what to work on ("my downloads", "мои
// загрузки", "moje stažené") is the place of a step that works where its
// files lie, never the open folder.
void possessedPlace(Step& step, const StepPass& pass);
// An `inside` that only names the place is cleared.
void insideThatIsPlaceName(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
