#pragma once

#include "agent/planner/AgentPlan.h"

#include <QString>

// The plan the program makes of a command by its own rules, for when no
// model answers (no server, no key, a model missing, a time-out). The
// command's words choose the steps of the families users type most (copy,
// move, trash, rename, new folder, archive, extract, tag, untag, comment,
// convert, reduce, resize, select and find, sort into folders, open, show)
// and their filters; the steps then pass through the same corrections as a
// model's answer, so the rule check fills options, sizes, dates, colours,
// tags and places exactly as it would. A command the rules cannot read
// with confidence is declined with one sentence, never guessed: no step
// that changes files without naming which, no family the words leave
// unclear. Pure; any thread.
namespace tarnwick::Agent {

// What the card says planned the plan.
QString rulesPlannerName();

// The plan, question or refusal the rules make of `command`.
Parsed rulesPlan(const QString& command);

// The sentence for a command the rules decline: what would help (a model
// server) and how to start one on Linux, in the command's language.
QString rulesDeclineSentence(const QString& command);

} // namespace tarnwick::Agent
