#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick {

// The drawing style family of a theme; views and artwork pick their variant
// by it. Stored in themes as its raw value.
class ThemeStyle : public RawValueMembers<ThemeStyle> {
public:
    enum Value { classic, bauhaus, mono, instrument, teenage };

    static constexpr std::array<Value, 5> allCases{classic, bauhaus, mono, instrument, teenage};

    constexpr ThemeStyle(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

template <>
struct RawValueTable<ThemeStyle> {
    static constexpr std::array<RawValue<ThemeStyle>, 5> entries{{
        {ThemeStyle::classic, "classic"},
        {ThemeStyle::bauhaus, "bauhaus"},
        {ThemeStyle::mono, "mono"},
        {ThemeStyle::instrument, "instrument"},
        {ThemeStyle::teenage, "teenage"},
    }};
};

} // namespace tarnwick
