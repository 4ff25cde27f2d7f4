#pragma once

#include "platform/RawValues.h"

#include <QSizeF>

#include <array>
#include <optional>

namespace tarnwick {

namespace MediaConvert {

// The picture size of a video target: the source's, or its shorter side
// capped; stored by raw value. Pure; any thread.
class VideoSize : public RawValueMembers<VideoSize> {
public:
    enum Value { source, uhd, p1080, p720, p540, p480 };

    static constexpr std::array<Value, 6> allCases{source, uhd, p1080, p720, p540, p480};

    constexpr VideoSize(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The most pixels the shorter side may keep; none for `source`.
    std::optional<int> cap() const;

    // The frame size of a picture of `width` × `height` pixels: unchanged
    // when its shorter side is within the cap, otherwise scaled so the
    // shorter side meets the cap, each side rounded (an odd side stays odd).
    QSizeF scaled(double width, double height) const;

    // The output size of a picture of `width` × `height` pixels: unchanged
    // when its shorter side is within the cap (never enlarged, an odd size
    // stays odd); otherwise scaled so the shorter side meets the cap, each
    // side rounded and then made even, at least 2.
    QSizeF fitted(double width, double height) const;

private:
    Value value_;
};

} // namespace MediaConvert

template <>
struct RawValueTable<MediaConvert::VideoSize> {
    using VideoSize = MediaConvert::VideoSize;
    static constexpr std::array<RawValue<VideoSize>, 6> entries{{
        {VideoSize::source, "source"},
        {VideoSize::uhd, "uhd"},
        {VideoSize::p1080, "p1080"},
        {VideoSize::p720, "p720"},
        {VideoSize::p540, "p540"},
        {VideoSize::p480, "p480"},
    }};
};

} // namespace tarnwick
