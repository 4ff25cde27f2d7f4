#pragma once

#include "platform/RawValues.h"

#include <QString>

#include <array>

namespace tarnwick {

// The weight that replaces the regular weight of interface text.
class TextWeight : public RawValueMembers<TextWeight> {
public:
    enum Value { regular, light, ultraLight, thin };

    static constexpr std::array<Value, 4> allCases{regular, light, ultraLight, thin};

    constexpr TextWeight(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The localised picker label: "Regular", "Light", "UltraLight", "Thin".
    QString label() const;

private:
    Value value_;
};

template <>
struct RawValueTable<TextWeight> {
    static constexpr std::array<RawValue<TextWeight>, 4> entries{{
        {TextWeight::regular, "regular"},
        {TextWeight::light, "light"},
        {TextWeight::ultraLight, "ultraLight"},
        {TextWeight::thin, "thin"},
    }};
};

} // namespace tarnwick
