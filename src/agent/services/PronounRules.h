#pragma once

#include "agent/planner/AgentStep.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What "there", "them" and "these" point at. The language model that writes
// a plan knows neither the last destination nor the selection, and with
// files selected it sometimes invents a search; these rules run on the
// parsed plan before its preview, pronouns first, then the question.
namespace tarnwick::Agent {

struct Context;
struct Plan;

// Whether a word of the lower-cased text means "all" ("все", "every", "vše").
bool mentionsAll(const QString& text);
// Whether every word of two characters or more of the text occurs in some
// name, as it is or transliterated; false for a text without such words.
bool wordsOccur(const QString& text, const QStringList& names);

// The plan with "there" sent to the last destination (or the other pane
// when there is none), a search the command does not justify replaced by
// the selection, and "them" read as the previous command's result. Reads
// only its arguments.
Plan resolvingPronouns(const Plan& plan, const QString& command, const Context& context);
// The question to ask instead of a preview when the plan acts on "these"
// files while nothing is selected and no command ran before; nothing
// otherwise. In the command's language.
std::optional<QString> missingFilesQuestion(const QList<Step>& steps, const QString& command, const Context& context);

} // namespace tarnwick::Agent
