#pragma once

#include "platform/RawValues.h"

#include <array>

// The font containers a conversion writes. The converter itself is not
// part of the program yet; conversions to these answer that they are not
// available.
namespace tarnwick::FontConvert {

class Format : public RawValueMembers<Format> {
public:
    enum Value {
        desktop,  // a TrueType or OpenType file, whichever the outlines need
        woff2,
        woff,
    };

    static constexpr std::array<Value, 3> allCases{desktop, woff2, woff};

    constexpr Format(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::FontConvert

namespace tarnwick {

template <>
struct RawValueTable<FontConvert::Format> {
    using Format = FontConvert::Format;
    static constexpr std::array<RawValue<Format>, 3> entries{{
        {Format::desktop, "desktop"},
        {Format::woff2, "woff2"},
        {Format::woff, "woff"},
    }};
};

} // namespace tarnwick
