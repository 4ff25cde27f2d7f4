#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick {

// What a screen recording is asked to capture: a region the user drags out,
// a window the user picks, or a whole screen (recorded at once). The raw
// value is what the record bar is switched to when it is asked for again.
class RecordMode : public RawValueMembers<RecordMode> {
public:
    enum Value { region, window, screen };

    static constexpr std::array<Value, 3> allCases{region, window, screen};

    constexpr RecordMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct RawValueTable<RecordMode> {
    static constexpr std::array<RawValue<RecordMode>, 3> entries{{
        {RecordMode::region, "region"},
        {RecordMode::window, "window"},
        {RecordMode::screen, "screen"},
    }};
};

} // namespace tarnwick
