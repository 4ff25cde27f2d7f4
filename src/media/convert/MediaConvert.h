#pragma once

// The video test, MediaConvert::isVideo, sits with the file operations that
// need it: core/recordings/MediaVideoCheck.h.

#include "media/convert/ExportProfile.h"
#include "platform/RawValues.h"

#include <QHashFunctions>
#include <QString>

#include <array>
#include <optional>
#include <variant>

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

    // Whether the format throws sound away: AAC, MP3, OGG and OPUS.
    constexpr bool isLossy() const { return value_ == aac || value_ == mp3 || value_ == ogg || value_ == opus; }

private:
    Value value_;
};

// Found by argument lookup, so sets of the value work.
inline size_t qHash(AudioFormat value, size_t seed = 0)
{
    return ::qHash(int(AudioFormat::Value(value)), seed);
}

// The targets a video file can be converted to, in the order they are
// offered; stored by raw value (the case's name). Every member is a fixed
// table value: no disk, any thread.
class VideoFormat : public RawValueMembers<VideoFormat> {
public:
    // How a target is made.
    struct Audio {  // the sound track converted into `format`
        AudioFormat format;
        bool operator==(const Audio& other) const { return format == other.format; }
    };
    struct Frames {  // one picture file per frame, in a folder
        QString typeIdentifier;
        QString ext;
        bool operator==(const Frames&) const = default;
    };
    struct Movie {  // re-encoded by an export session (exportPreset, fileType)
        bool operator==(const Movie&) const = default;
    };
    struct Gif {  // the animated-GIF export
        bool operator==(const Gif&) const = default;
    };
    struct Subtitles {  // the subtitle tracks written as SRT
        bool operator==(const Subtitles&) const = default;
    };
    using Kind = std::variant<Audio, Frames, Movie, Gif, Subtitles>;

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

    // The tile's name: the eight video targets' technical names as they
    // are, the others localised.
    QString title() const;
    // The convert sheet's heading for the tile ("Video", "Sound only",
    // "Frames", "Text"); not localised.
    QString group() const;
    // The output file's extension, or every frame file's.
    QString ext() const;
    // The short upper-case label beside a file row ("MP4"; a frames
    // target's ext in upper case).
    QString badge() const;
    Kind kind() const;
    // How ffmpeg encodes a movie target, and into which container; the
    // other targets have the pass-through profile and the MOV container.
    ExportProfile exportPreset() const;
    ExportFileType fileType() const;
    // The tile's one line and the settings' description; fixed texts.
    std::optional<QString> note() const;
    std::optional<QString> detail() const;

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
