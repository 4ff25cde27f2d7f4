#pragma once

#include "agent/planner/AgentStep.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

// The small list operations the rule check edits a plan with, so that each
// of its decisions reads as one named operation. Pure, or an in-place edit
// of one list that keeps the order of what it keeps; any thread.
namespace tarnwick::Agent {

// The tools whose steps write into a destination folder given by `place`.
const QList<Tool>& destinationTools();

// Whether the step's `place` says where its files come from, not where
// results go: a match step naming no folder inside the place whose tool
// changes or shows files where they lie (trash, select, show, rename, tag,
// untag, comment) or sorts the place it is given (organize). Desktop,
// Downloads, Documents and home only.
bool takesFilesFromPlace(const Step& step);
// Whether the step at `index` (a valid index) writes into a destination.
bool hasDestinationTool(const QList<Step>& steps, qsizetype index);
// The last step that creates folders of its own (createFolders, no source).
std::optional<qsizetype> lastFolderCreationIndex(const QList<Step>& steps);
// The first step whose tool is one of `tools`.
std::optional<qsizetype> firstStep(const QList<Step>& steps, const QSet<Tool>& tools);
// The first open step whose `inside` names the same folder as one of `names`.
std::optional<qsizetype> firstOpenStep(const QList<Step>& steps, const QStringList& names);

// The steps that qualify, in order.
QList<Step> matchSourceSteps(const QList<Step>& steps);
QList<Step> tagSteps(const QList<Step>& steps);       // tag or untag
QList<Step> checkSteps(const QList<Step>& steps);     // preflight or brandCheck
QList<Step> folderLinkSteps(const QList<Step>& steps); // copyLink with a link folder

// Removals in place; the kept steps keep their order.
// An open step that names no folder but the current one opens nothing new.
void removeIdleOpenSteps(QList<Step>& steps);
void removeExtractSteps(QList<Step>& steps);
void removeUpscaleSteps(QList<Step>& steps);
void removeTrashSteps(QList<Step>& steps);
// Open steps whose `inside` names the same folder as one of `names`.
void removeOpenSteps(QList<Step>& steps, const QStringList& names);

} // namespace tarnwick::Agent
