/*
 * Wraps a plain enum in a class that converts to and from its values, so it can be used in a
 * switch, and ties each value to its raw name in a table.
 */
#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Agent {

// Which files a step works on.
class Source : public RawValueMembers<Source> {
public:
    enum Value {
        selection, previous, match, none,
    };

    // The size must match the list: a larger one would still compile and fill the rest with value
    // 0, a second `selection`.
    static constexpr std::array<Value, 4> allCases{
        selection, previous, match, none,
    };

    constexpr Source(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Agent

namespace tarnwick {

template <>
struct RawValueTable<Agent::Source> {
    using Source = Agent::Source;
    // A new value needs a row here as well as an entry in `allCases`.
    static constexpr std::array<RawValue<Source>, 4> entries{{
        {Source::selection, "selection"},
        {Source::previous, "previous"},
        {Source::match, "match"},
        {Source::none, "none"},
    }};
};

} // namespace tarnwick
