#pragma once

#include <QString>

// The system message of a planner request: a fixed text that teaches the
// model the plan format, the tools and the words that ask for them, with
// its own examples, followed by the table's examples closest to the command.
namespace tarnwick::AgentPipeline {

// The fixed text. Without examples it ends right after its last example
// line; with them it goes on with a line that introduces them, and a line
// break.
QString basePrompt(bool withExamples);

// The fixed text with up to six retrieved examples, one line each
// ("command" → plan) and a line break after the last; just the fixed text
// when none is close. Cannot fail.
QString systemPrompt(const QString& command);

} // namespace tarnwick::AgentPipeline
