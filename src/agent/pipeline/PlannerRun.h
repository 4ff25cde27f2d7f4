#pragma once

#include "agent/planner/AgentPlan.h"
#include "agent/preview/AgentPreview.h"
#include "platform/time/Clock.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace tarnwick {
class Defaults;
class RequestCancel;
}

// One planner run: the system message and the context message go to the
// chosen backend, and the answer is read twice - as the model wrote it and
// with the command's rules - so the command bar can show what the program
// corrected.
namespace tarnwick::AgentPipeline {

// The record the command bar keeps of one run.
struct Result {
    QString answer;                      // the model's answer; empty when the request failed
    QString by;                          // the backend and model that answered; empty on failure
    double seconds = 0;                  // from building the system message to answer or failure
    std::optional<Agent::Parsed> raw;    // read with an empty command: the model's own plan
    std::optional<Agent::Parsed> parsed; // read with the command: what the user sees
    QList<Agent::Preview> previews;      // the final plan's step previews, once made
    int corrections = 0;                 // steps the rules changed; 0 unless `raw` is a plan
    std::optional<QString> error;        // why the request failed, as the user reads it

    friend bool operator==(const Result&, const Result&) = default;
};

// How many positions of the two step lists differ, plus the difference of
// their lengths: a step inserted at the front counts every step it shifts.
int correctionCount(const QList<Agent::Step>& raw, const QList<Agent::Step>& final);

// Counts the corrections from `raw` to the steps of `parsed` (none when
// `parsed` is no plan); 0 when `raw` is no plan. The command bar calls it
// again after adjusting `parsed` itself.
int correctionCount(const std::optional<Agent::Parsed>& raw, const std::optional<Agent::Parsed>& parsed);

// Sends the command's system message and `contextMessage` through the
// backend the settings choose and reads the answer. A failed request is
// recorded in `error`, never thrown; a cancel throws RequestCancelled, as
// there is nothing to record. When no model answers (no local server, the
// model not installed, a time-out) the program's own rules plan the command
// (Agent::rulesPlan): `parsed` holds their plan or their declining
// sentence, `by` says "Planned by Tarnwick's rules", `raw` stays empty and
// no error is recorded. `clock` times the run.
QCoro::Task<Result> run(QString command, QString contextMessage, const Defaults& defaults, const Clock& clock,
                        RequestCancel* cancel = nullptr);

} // namespace tarnwick::AgentPipeline
