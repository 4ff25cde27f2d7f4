#pragma once

#include "platform/RawValues.h"

#include <QHashFunctions>

#include <array>

namespace tarnwick {

namespace MediaConvert {

// The audio formats a conversion can write, in the order they are offered;
// stored by raw value.
class AudioFormat : public RawValueMembers<AudioFormat> {
public:
    enum Value { wav, aiff, flac, aac, alac, caf, mp3, ogg, opus };

    static constexpr std::array<Value, 9> allCases{wav, aiff, flac, aac, alac, caf, mp3, ogg, opus};

    constexpr AudioFormat(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

// Found by argument lookup, so sets of the value work.
inline size_t qHash(AudioFormat value, size_t seed = 0)
{
    return ::qHash(int(AudioFormat::Value(value)), seed);
}

} // namespace MediaConvert

template <>
struct RawValueTable<MediaConvert::AudioFormat> {
    static constexpr std::array<RawValue<MediaConvert::AudioFormat>, 9> entries{{
        {MediaConvert::AudioFormat::wav, "wav"},
        {MediaConvert::AudioFormat::aiff, "aiff"},
        {MediaConvert::AudioFormat::flac, "flac"},
        {MediaConvert::AudioFormat::aac, "aac"},
        {MediaConvert::AudioFormat::alac, "alac"},
        {MediaConvert::AudioFormat::caf, "caf"},
        {MediaConvert::AudioFormat::mp3, "mp3"},
        {MediaConvert::AudioFormat::ogg, "ogg"},
        {MediaConvert::AudioFormat::opus, "opus"},
    }};
};

} // namespace tarnwick
