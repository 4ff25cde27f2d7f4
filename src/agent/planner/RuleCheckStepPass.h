#pragma once

#include "agent/planner/AgentStep.h"
#include "agent/planner/ExclusionClause.h"
#include "agent/planner/RuleCheckTexts.h"
#include "files/relations/AgentVersion.h"

#include <QList>
#include <QString>

#include <optional>

// The step pass of the rule check: every step, first to last, goes through
// a fixed table of named rules on a working copy that is written back at
// the end of its turn, so each rule sees the step as the rules before it
// left it and the rest of the plan as it stood when the turn began.
namespace tarnwick::Agent::RuleCheck {

// What the rules of the pass read, the command's readings made once for
// the whole pass.
struct StepPass {
    const Texts& texts;
    const QList<Step>& steps;           // the plan, this step as its turn found it
    std::optional<Exclusion> exclusion; // the except clause of `lower`
    std::optional<Version> version;     // the version word of `lower`
    bool exceptWord = false;            // an except word stands in `lower`
    QString dateText;                   // `lower` without its version phrases
    bool timeWord = false;              // a time word stands in `dateText`
};

// The readings of the pass for the texts and the plan it starts on.
StepPass stepPass(const Texts& texts, const QList<Step>& steps);

// Changes the working copy of one step.
using StepRuleRun = void (*)(Step& step, const StepPass& pass);

struct StepRule {
    QString name;
    StepRuleRun run;
};

// Every rule of the pass, in the order each step meets them.
const QList<StepRule>& stepRules();

// The whole pass over the steps.
void runStepPass(QList<Step>& steps, const Texts& texts);

} // namespace tarnwick::Agent::RuleCheck
