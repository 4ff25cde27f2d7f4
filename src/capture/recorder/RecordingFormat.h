#pragma once

#include "platform/RawValues.h"
#include "platform/media/MovieWriter.h"

#include <QString>

#include <array>

namespace tarnwick {

// The container and video codec of a screen recording, with the size limits
// within which the recorder fits the captured picture (they follow the
// codec). The order is the order the settings offer them in.
class RecordingFormat : public RawValueMembers<RecordingFormat> {
public:
    enum Value { mp4H264, mp4HEVC, movH264 };
    static constexpr std::array<Value, 3> allCases{mp4H264, mp4HEVC, movH264};

    constexpr RecordingFormat(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // "MP4 · H.264": container and codec, as the picker shows them.
    QString label() const;
    // What the choice means, localized.
    QString detail() const;
    QString fileExtension() const;
    // The container: QuickTime for movH264, MPEG-4 for the others.
    MovieWriter::Container fileType() const
    {
        return value_ == movH264 ? MovieWriter::Container::quickTime : MovieWriter::Container::mp4;
    }
    MovieWriter::Codec codec() const { return isHEVC() ? MovieWriter::Codec::hevc : MovieWriter::Codec::h264; }
    bool isHEVC() const { return value_ == mp4HEVC; }
    int maxSide() const { return isHEVC() ? 8192 : 4096; }
    qint64 maxPixels() const { return isHEVC() ? qint64(3840) * 3840 : qint64(3072) * 3072; }

private:
    Value value_;
};

template <>
struct RawValueTable<RecordingFormat> {
    static constexpr std::array<RawValue<RecordingFormat>, 3> entries{{
        {RecordingFormat::mp4H264, "mp4H264"},
        {RecordingFormat::mp4HEVC, "mp4HEVC"},
        {RecordingFormat::movH264, "movH264"},
    }};
};

// Where a finished recording is saved.
class RecordingDestination : public RawValueMembers<RecordingDestination> {
public:
    enum Value { currentFolder, movies, desktop, custom };
    static constexpr std::array<Value, 4> allCases{currentFolder, movies, desktop, custom};

    constexpr RecordingDestination(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // Localized.
    QString title() const;

private:
    Value value_;
};

template <>
struct RawValueTable<RecordingDestination> {
    static constexpr std::array<RawValue<RecordingDestination>, 4> entries{{
        {RecordingDestination::currentFolder, "currentFolder"},
        {RecordingDestination::movies, "movies"},
        {RecordingDestination::desktop, "desktop"},
        {RecordingDestination::custom, "custom"},
    }};
};

} // namespace tarnwick
