#pragma once

// The video test, MediaConvert::isVideo, sits with the file operations that
// need it: core/recordings/MediaVideoCheck.h.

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

// The targets a video file can be converted to, in the order they are
// offered; stored by raw value (the case's name).
class VideoFormat : public RawValueMembers<VideoFormat> {
public:
    enum Value {
        mp4H264, mp4HEVC, movH264, movProRes422, movHEVC, movProRes4444, m4v, gif,
        audioOnly, wav, aiff, mp3,
        pngFrames, jpegFrames, tiffFrames, exrFrames, tgaFrames, jp2Frames,
        subtitles,
    };

    static constexpr std::array<Value, 19> allCases{
        mp4H264, mp4HEVC, movH264, movProRes422, movHEVC, movProRes4444, m4v, gif,
        audioOnly, wav, aiff, mp3,
        pngFrames, jpegFrames, tiffFrames, exrFrames, tgaFrames, jp2Frames,
        subtitles,
    };

    constexpr VideoFormat(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

private:
    Value value_;
};

inline size_t qHash(VideoFormat value, size_t seed = 0)
{
    return ::qHash(int(VideoFormat::Value(value)), seed);
}

} // namespace MediaConvert

template <>
struct RawValueTable<MediaConvert::VideoFormat> {
    using VideoFormat = MediaConvert::VideoFormat;
    static constexpr std::array<RawValue<VideoFormat>, 19> entries{{
        {VideoFormat::mp4H264, "mp4H264"},
        {VideoFormat::mp4HEVC, "mp4HEVC"},
        {VideoFormat::movH264, "movH264"},
        {VideoFormat::movProRes422, "movProRes422"},
        {VideoFormat::movHEVC, "movHEVC"},
        {VideoFormat::movProRes4444, "movProRes4444"},
        {VideoFormat::m4v, "m4v"},
        {VideoFormat::gif, "gif"},
        {VideoFormat::audioOnly, "audioOnly"},
        {VideoFormat::wav, "wav"},
        {VideoFormat::aiff, "aiff"},
        {VideoFormat::mp3, "mp3"},
        {VideoFormat::pngFrames, "pngFrames"},
        {VideoFormat::jpegFrames, "jpegFrames"},
        {VideoFormat::tiffFrames, "tiffFrames"},
        {VideoFormat::exrFrames, "exrFrames"},
        {VideoFormat::tgaFrames, "tgaFrames"},
        {VideoFormat::jp2Frames, "jp2Frames"},
        {VideoFormat::subtitles, "subtitles"},
    }};
};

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
