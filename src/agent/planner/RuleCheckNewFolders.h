#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: the names of new folders as the command gives them.
namespace tarnwick::Agent::RuleCheck {

// Stages.
// Names of new folders taken from the command.
void newFolderNames(QList<Step>& steps, const Texts& texts);
// Numbered folder ranges.
void numberedFolderRanges(QList<Step>& steps, const Texts& texts);
// Folders in each new folder.
void foldersInEachNewFolder(QList<Step>& steps, const Texts& texts);
// Folder-name slang.
void folderNameSlang(QList<Step>& steps, const Texts& texts);

// Rules of the step pass.
// New-folder names capitalised; an `inside` that repeats a new folder cleared.
void capitaliseNewFolders(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
