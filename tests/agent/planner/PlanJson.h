#pragma once

#include "agent/planner/AgentPlan.h"

#include <QJsonObject>
#include <QStringList>

#include <ostream>

// Plans written as JSON for the planner's tables of cases: a step holds the
// keys the model writes ("tool", "source", "names", "kinds", "except_kinds",
// "new_name" ...) and, for what the command's words set, "older_than_days",
// "empty_only", "size_min", "size_max", "colors", "upscale" {"factor",
// "mode"} and "options" {"format", "link", "count", "seconds",
// "link_folder", "text", "mode", "field", "buckets" [{"name", "min",
// "max"}] ...}. A key left out keeps the
// value a step of that tool starts with; values are the plan model's JSON
// names.
namespace tarnwick::Agent::test {

// The plan the object describes; every key or value that the plan model
// does not know is added to `errors`, so a misspelt case cannot pass.
Plan planFromJson(const QJsonObject& object, QStringList& errors);

// The plan with only the fields that differ from a fresh step of its tool,
// as one line of JSON, for messages that show what a check produced.
QString planJson(const Plan& plan);

} // namespace tarnwick::Agent::test

namespace tarnwick::Agent {

// Failed comparisons show plans as that JSON.
void PrintTo(const Plan& plan, std::ostream* out);

} // namespace tarnwick::Agent
