/*
 * Turns a planner result or a run's report into one history item. A planned command goes through
 * planLines, which tries the outcomes in order: unread answer, refusal, question, then plan. A
 * run's item is built from its report alone.
 */
#include "agent/pipeline/CommandHistoryItems.h"

#include "agent/preview/RunnablePlan.h"

using namespace Qt::StringLiterals;

namespace tarnwick::AgentPipeline {
namespace {

struct Lines {
    QStringList lines;
    // Starts as failed, so the early returns for an unread answer, a refusal or a question need
    // not set it.
    bool failed = true;
};

Lines planLines(const Result& result)
{
    Lines made;
    if (!result.parsed) {
        made.lines = {u"?? "_s + result.answer.left(kUnreadableKept)};
        return made;
    }
    if (const auto* refusal = std::get_if<Agent::Unsupported>(&*result.parsed)) {
        made.lines = {u"∅ "_s + refusal->sentence};
        return made;
    }
    if (const auto* question = std::get_if<Agent::Question>(&*result.parsed)) {
        made.lines = {u"? "_s + question->text};
        return made;
    }
    for (const Agent::Preview& preview : result.previews)
        made.lines.append(preview.problem ? preview.summary + u" ⛔ "_s + *preview.problem : preview.summary);
    if (result.corrections >= 1)
        made.lines.append(u"· %1 corrected by the app"_s.arg(result.corrections));
    // The previews alone decide this, so they must be filled in before the item is made.
    made.failed = !Agent::canRunPlan(result.previews);
    return made;
}

} // namespace

std::optional<AgentHistory::Item> plannedItem(const Result& result, const QString& command, const QDateTime& date)
{
    // Tested before planLines, which would show a missing parse as an unreadable answer.
    if (result.error)
        return std::nullopt;
    const Lines made = planLines(result);
    return AgentHistory::Item{date, command, made.lines, made.failed, false};
}

AgentHistory::Item ranItem(const Agent::Report& report, const QString& command, const QDateTime& date)
{
    QStringList lines = report.lines;
    for (const QString& failure : report.failures)
        lines.append(u"✕ "_s + failure);
    return {date, command, lines, !report.failures.isEmpty(), true};
}

} // namespace tarnwick::AgentPipeline
