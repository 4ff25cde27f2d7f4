#pragma once

#include "agent/planner/AgentPlan.h"
#include "agent/planner/RuleCheckTexts.h"

#include <QList>
#include <QString>

namespace tarnwick::Agent {

// The rule check: rewrites the model's steps so that they say what the
// command says (tools, sources, places, folders, filters and options), adds
// the steps the model left out and drops those the command does not ask
// for. The reply comes back unchanged, even when no step is left. Reads only
// its arguments, the fixed word lists and patterns, the trash lexicon and
// the upscale settings of the standard defaults; changes nothing else and
// never throws. Any thread, several at once.
Plan correctedPlan(const Plan& plan, const QString& command);

} // namespace tarnwick::Agent

// The rule check runs a fixed table of named stages, each on the step list
// the one before left. A stage lives in the file of its family
// (RuleCheckToolCorrections, RuleCheckPlaces, RuleCheckNewFolders,
// RuleCheckMatchFilters, RuleCheckNamesAndTexts, RuleCheckTags,
// RuleCheckSizeBuckets, RuleCheckTrashKeep, RuleCheckPlannerFixes); the
// step pass has a table of its own (RuleCheckStepPass.h).
namespace tarnwick::Agent::RuleCheck {

// Changes the steps in place; reads only the texts and fixed tables.
using StageRun = void (*)(QList<Step>& steps, const Texts& texts);

struct Stage {
    QString name;
    StageRun run;
};

// Every stage, in the order they run.
const QList<Stage>& stages();

} // namespace tarnwick::Agent::RuleCheck
