/*
 * Wraps a choice between two text weights in a small value type that converts to and from its enum
 * and pairs each case with a string.
 */
#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick {

// The weight of emphasised text in a theme.
class EmphasisWeight : public RawValueMembers<EmphasisWeight> {
public:
    enum Value { semibold, medium };

    static constexpr std::array<Value, 2> allCases{semibold, medium};

    constexpr EmphasisWeight(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct RawValueTable<EmphasisWeight> {
    // A new case needs an entry here and in `allCases`, and both array sizes raised.
    static constexpr std::array<RawValue<EmphasisWeight>, 2> entries{{
        {EmphasisWeight::semibold, "semibold"},
        {EmphasisWeight::medium, "medium"},
    }};
};

} // namespace tarnwick
