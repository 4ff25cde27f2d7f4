#pragma once

#include <QtGlobal>

#include <memory>
#include <optional>

struct AVFrame;

namespace tarnwick {

// One timed piece of a recording on its way to a movie: a picture (BGRA
// pixels) or a run of sound (float samples), with its presentation time and,
// where the source gives one, its decode time, both in nanoseconds of the
// host clock. The pixels or samples are shared, never copied, between the
// copies of a sample.
struct MediaSample {
    enum class Kind { video, audio };

    Kind kind = Kind::video;
    std::optional<qint64> pts;
    std::optional<qint64> dts;  // none when the source has no decode time
    std::shared_ptr<const AVFrame> frame;

    // Takes over a frame made with av_frame_alloc (freed with the last copy).
    static std::shared_ptr<const AVFrame> adopt(AVFrame* frame);
    // A copy of `frames` frames of interleaved floats; none without memory.
    static std::optional<MediaSample> sound(const float* samples, int frames, int rate, int channels, qint64 pts);
    // A copy of BGRA pixels, rows `stride` bytes apart; none without memory.
    static std::optional<MediaSample> picture(const uchar* pixels, int width, int height, qsizetype stride,
                                              qint64 pts);
};

// The sample with its valid times moved by `seconds` (counted in whole
// nanoseconds); an invalid time stays invalid. 0 gives the sample as it is.
// None when a moved time would leave the 64-bit range: the caller drops it.
std::optional<MediaSample> shiftTimestamps(const MediaSample& sample, double seconds);

} // namespace tarnwick
