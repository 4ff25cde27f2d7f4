#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Upscaler {

// The kind of super-resolution network that enlarges a picture. The raw
// values are stored in settings and written in agent plans.
class Mode : public RawValueMembers<Mode> {
public:
    enum Value {
        photo, graphics, fast, accurate,
    };

    static constexpr std::array<Value, 4> allCases{
        photo, graphics, fast, accurate,
    };

    constexpr Mode(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Upscaler

namespace tarnwick {

template <>
struct RawValueTable<Upscaler::Mode> {
    using Mode = Upscaler::Mode;
    static constexpr std::array<RawValue<Mode>, 4> entries{{
        {Mode::photo, "photo"},
        {Mode::graphics, "graphics"},
        {Mode::fast, "fast"},
        {Mode::accurate, "accurate"},
    }};
};

} // namespace tarnwick
