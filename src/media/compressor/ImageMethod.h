#pragma once

#include "platform/RawValues.h"

#include <array>

namespace tarnwick::Compressor {

// How a picture is made smaller: at its pixel size with a lower quality
// (compression), or at a fixed quality with fewer pixels (resolution).
class ImageMethod : public RawValueMembers<ImageMethod> {
public:
    enum Value { compression, resolution };

    static constexpr std::array<Value, 2> allCases{compression, resolution};

    constexpr ImageMethod(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

} // namespace tarnwick::Compressor

namespace tarnwick {

template <>
struct RawValueTable<Compressor::ImageMethod> {
    static constexpr std::array<RawValue<Compressor::ImageMethod>, 2> entries{{
        {Compressor::ImageMethod::compression, "compression"},
        {Compressor::ImageMethod::resolution, "resolution"},
    }};
};

} // namespace tarnwick
