#pragma once

#include "agent/planner/AgentTool.h"

#include <QList>
#include <QString>

// Which agent tools a command asks for and which it forbids, read with a
// fixed keyword table: a cheap second opinion beside the language model's
// plan. The rule check reads the forbidden ones to learn whether the user
// said not to move or copy. Trash has no row: that is IntentPolicy's.
namespace tarnwick::Agent::IntentHints {

struct Hint {
    Tool tool;
    // The word or phrase that produced the hint.
    QString evidence;

    friend bool operator==(const Hint& first, const Hint& second)
    {
        return first.tool == second.tool && first.evidence == second.evidence;
    }
};

struct Reading {
    // The tools asked for, one hint each, the first evidence found.
    QList<Hint> hints;
    // The tools negated ("не копируй") and not also asked for.
    QList<Hint> negated;
};

// Quoted names never count; words describing the selection ("selected")
// are no request; untag wins over tag and select over show. Pure.
Reading read(const QString& command);

} // namespace tarnwick::Agent::IntentHints
