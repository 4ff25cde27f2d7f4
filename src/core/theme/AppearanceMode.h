#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick {

class Defaults;

// Whether the program follows the desktop, or is always light or dark; kept
// as its raw value under the setting `appearanceMode`.
class AppearanceMode : public RawValueMembers<AppearanceMode> {
public:
    enum Value { system, light, dark };

    static constexpr std::array<Value, 3> allCases{system, light, dark};

    constexpr AppearanceMode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "system" and "light" as stored; anything else, a missing setting and
    // "Light" included, is dark.
    static AppearanceMode load(const Defaults& defaults);

private:
    Value value_;
};

template <>
struct RawValueTable<AppearanceMode> {
    static constexpr std::array<RawValue<AppearanceMode>, 3> entries{{
        {AppearanceMode::system, "system"},
        {AppearanceMode::light, "light"},
        {AppearanceMode::dark, "dark"},
    }};
};

} // namespace tarnwick
