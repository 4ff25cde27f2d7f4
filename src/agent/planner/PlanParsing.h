#pragma once

#include "agent/planner/AgentPlan.h"

#include <QJsonObject>
#include <QString>

#include <optional>

// Reading the language model's answer into a plan, a question or a refusal.
// Lenient about what the model leaves out or fills with placeholder words,
// strict about tool and enumeration names; with a command it also applies
// the planner's own safety rules and the rule check. Pure; any thread.
namespace tarnwick::Agent {

// At most this many of the answer's steps are used.
inline constexpr qsizetype kStepLimit = 12;

// The whole answer must be one JSON object ("steps": an array of step
// objects; "reply": a sentence). None when it is not, and the reader's
// error is dropped: the caller says the answer couldn't be read. With an
// empty command the model's own plan, question or refusal comes back
// untouched by any rule; with the command, a command that empties the Trash
// is refused, a vague cleanup or an ambiguous delete word becomes a
// question, and the steps pass through the rule check. Never an empty
// plan: that becomes `Unsupported` with `cannotDoReply`.
std::optional<Parsed> parsePlan(const QString& answer, const QString& command);

// The steps as if a model had answered them, through the same rules as
// parsePlan with a command: the empty-Trash refusal, the cleanup question,
// the trash verdict and the rule check; `cannotDoReply` when no step is
// left.
Parsed checkedPlan(QList<Step> steps, const QString& command);

// One step object; none for an unknown tool, "copy_link", a rename without
// a new name and a folder creation without names. Keys are the exact JSON
// keys; a value of the wrong JSON type counts as absent.
std::optional<Step> parseStep(const QJsonObject& object);

// The string at `key` trimmed of white space; empty when absent, not a
// string, or a placeholder word ("none", "-", "any" ...).
QString stringField(const QString& key, const QJsonObject& object);

// Whether a value the model wrote stands for nothing; compared lower-cased.
bool isPlaceholderWord(const QString& value);

// "Этого я пока не умею." for a command with a Cyrillic letter, otherwise
// "I can't do that yet."
QString cannotDoReply(const QString& command);

} // namespace tarnwick::Agent
