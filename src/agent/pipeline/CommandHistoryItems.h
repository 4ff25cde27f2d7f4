#pragma once

#include "agent/pipeline/PlannerRun.h"
#include "agent/run/AgentHistory.h"
#include "agent/run/AgentReport.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The command-history lines of a planned command and of a run, as the
// history shows them: what each step would do or did, and what went wrong,
// each kind of line with its own mark.
namespace tarnwick::AgentPipeline {

// How many characters of an answer that does not read are kept.
inline constexpr qsizetype kUnreadableKept = 200;

// The planned command: one line per preview ("<summary> ⛔ <problem>" for a
// step with a problem) and "· N corrected by the app" when the rules changed
// steps, failed when the plan cannot run; "∅ " and the refusal, "? " and the
// question, or "?? " and the start of an answer that does not read, all
// failed. None for a request that failed: nothing was planned. `ran` false.
std::optional<AgentHistory::Item> plannedItem(const Result& result, const QString& command, const QDateTime& date);

// The run: the report's lines, then "✕ " and each failure; failed when
// there is one; `ran` true.
AgentHistory::Item ranItem(const Agent::Report& report, const QString& command, const QDateTime& date);

} // namespace tarnwick::AgentPipeline
