#pragma once

#include "agent/planner/AgentStep.h"

#include <QList>
#include <QString>

#include <variant>

namespace tarnwick::Agent {

// A command turned into steps, in the order they run.
struct Plan {
    QList<Step> steps;
    QString reply; // a sentence that goes with the plan; empty when there is none

    friend bool operator==(const Plan&, const Plan&) = default;
};

// The model's answer says the command can't be done, in this sentence.
struct Unsupported {
    QString sentence;

    friend bool operator==(const Unsupported&, const Unsupported&) = default;
};

// The model's answer is a question back to the user.
struct Question {
    QString text;

    friend bool operator==(const Question&, const Question&) = default;
};

// What reading the model's answer yields. Equal when the same case holds
// equal payloads.
using Parsed = std::variant<Plan, Unsupported, Question>;

} // namespace tarnwick::Agent
