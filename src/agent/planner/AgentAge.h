/*
 * Defines a small value class for the age of a change, which converts to and from its enum, and
 * the table that gives each value its raw string.
 */
#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Agent {

// How recently a matched item was changed.
class Age : public RawValueMembers<Age> {
public:
    enum Value {
        any, today, week, month, year,
    };

    // The size is written out by hand: with too few values listed, the remaining elements would
    // silently become `any`.
    static constexpr std::array<Value, 5> allCases{
        any, today, week, month, year,
    };

    constexpr Age(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Age> {
    using Age = Agent::Age;
    static constexpr std::array<RawValue<Age>, 5> entries{{
        {Age::any, "any"},
        {Age::today, "today"},
        {Age::week, "week"},
        {Age::month, "month"},
        {Age::year, "year"},
    }};
};

} // namespace tarnwick
