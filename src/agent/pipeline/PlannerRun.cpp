/*
 * Runs one planner request as a coroutine and fills a Result from the way it ends. An answer is
 * parsed twice and the two step lists are compared. When no model answers, the rules plan in its
 * place; other recorded failures leave a message and the time taken. A cancel goes on to the
 * caller.
 */
#include "agent/pipeline/PlannerRun.h"

#include "agent/backends/AgentPlanner.h"
#include "agent/pipeline/SystemPrompt.h"
#include "agent/planner/PlanParsing.h"
#include "agent/planner/RulesPlanner.h"
#include "llm/clients/OllamaClient.h"
#include "platform/network/RequestCancel.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace tarnwick::AgentPipeline {
namespace {

// No server, no model, or no answer in time: the rules plan instead. A
// server that answered wrongly stays a failure the user reads.
bool noModelAnswers(const OllamaClient::Failure& failure)
{
    using Case = OllamaClient::Failure::Case;
    return failure.kind() == Case::notRunning || failure.kind() == Case::missingModel
           || failure.kind() == Case::timedOut;
}

} // namespace

int correctionCount(const QList<Agent::Step>& raw, const QList<Agent::Step>& final)
{
    const qsizetype shorter = std::min(raw.size(), final.size());
    // Raw steps A, B against final X, A, B count 1 for the length, then 1 each for A against X and
    // B against A: 3 in all.
    qsizetype count = std::abs(raw.size() - final.size());
    for (qsizetype index = 0; index < shorter; ++index) {
        if (!(raw[index] == final[index]))
            ++count;
    }
    return int(count);
}

int correctionCount(const std::optional<Agent::Parsed>& raw, const std::optional<Agent::Parsed>& parsed)
{
    const Agent::Plan* rawPlan = raw ? std::get_if<Agent::Plan>(&*raw) : nullptr;
    if (!rawPlan)
        return 0;
    const Agent::Plan* finalPlan = parsed ? std::get_if<Agent::Plan>(&*parsed) : nullptr;
    // A missing final plan is compared as an empty list, so a three-step raw plan that ended as a
    // question counts 3.
    return correctionCount(rawPlan->steps, finalPlan ? finalPlan->steps : QList<Agent::Step>());
}

// The coroutine can suspend at co_await, so `defaults`, `clock` and `cancel` must outlive it; the
// two strings are its own copies.
QCoro::Task<Result> run(QString command, QString contextMessage, const Defaults& defaults, const Clock& clock,
                        RequestCancel* cancel)
{
    Result result;
    const Clock::Duration start = clock.now();
    const auto elapsed = [&] { return std::chrono::duration<double>(clock.now() - start).count(); };
    try {
        QCoro::Task<AgentPlanner::Answer> request =
            AgentPlanner::plan(systemPrompt(command), contextMessage, defaults, cancel);
        const AgentPlanner::Answer answer = co_await request;
        // Taken before the answer is parsed, so parsing is not timed.
        result.seconds = elapsed();
        result.answer = answer.text;
        result.by = answer.model;
    } catch (const RequestCancelled&) {
        // Rethrown ahead of the other handlers, so a cancel is not recorded as an error.
        throw;
    } catch (const OllamaClient::Failure& failure) {
        result.seconds = elapsed();
        if (!noModelAnswers(failure)) {
            result.error = failure.message();
            co_return result;
        }
        // `corrections` stays 0 on this path, as no model plan exists to compare with.
        result.parsed = Agent::rulesPlan(command);
        result.by = Agent::rulesPlannerName();
        co_return result;
    } catch (const Error& failure) {
        result.seconds = elapsed();
        result.error = failure.message();
        co_return result;
    }
    result.raw = Agent::parsePlan(result.answer, QString());
    result.parsed = Agent::parsePlan(result.answer, command);
    result.corrections = correctionCount(result.raw, result.parsed);
    co_return result;
}

} // namespace tarnwick::AgentPipeline
