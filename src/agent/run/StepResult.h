#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace tarnwick::Agent {

// What the background task of one step of a plan run hands back: the value
// it made or found, or the text saying why it failed (a full sentence that
// follows the item's name in the run's failure line). The two cases are
// told apart by their position, never by the held type, so a task whose
// value is itself a text (a checksum) cannot be taken for a failure.
// A plain value; made on the task's thread, read on the main thread.
template <typename Value>
class StepResult {
public:
    static StepResult ok(Value value) { return StepResult(std::in_place_index<0>, std::move(value)); }
    static StepResult failed(QString why) { return StepResult(std::in_place_index<1>, std::move(why)); }

    // The value of an `ok` result; null for a failed one.
    const Value* value() const { return std::get_if<0>(&outcome_); }
    // The text of a `failed` result; null for an `ok` one.
    const QString* failure() const { return std::get_if<1>(&outcome_); }

    friend bool operator==(const StepResult&, const StepResult&) = default;

private:
    template <std::size_t Case, typename Held>
    StepResult(std::in_place_index_t<Case> which, Held&& held) : outcome_(which, std::forward<Held>(held))
    {
    }

    std::variant<Value, QString> outcome_;
};

} // namespace tarnwick::Agent
