/*
 * Makes the shared frames that carry a recording's pictures and sound, and moves their times. The
 * two makers give their new frame to adopt at once, so that each early return frees it, then copy
 * the caller's memory in. Shifting touches the times alone: the result shares the frame of the
 * sample it came from.
 */
#include "platform/media/MediaSample.h"

#include "platform/media/HostClock.h"

#include <cmath>
#include <cstring>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace tarnwick {

std::shared_ptr<const AVFrame> MediaSample::adopt(AVFrame* frame)
{
    return std::shared_ptr<const AVFrame>(frame, [](const AVFrame* made) {
        // av_frame_free clears the pointer it is given, so it needs a variable of its own.
        AVFrame* owned = const_cast<AVFrame*>(made);
        av_frame_free(&owned);
    });
}

std::optional<MediaSample> MediaSample::sound(const float* samples, int frames, int rate, int channels, qint64 pts)
{
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return std::nullopt;
    std::shared_ptr<const AVFrame> owned = adopt(frame);
    frame->format = AV_SAMPLE_FMT_FLT;
    frame->sample_rate = rate;
    av_channel_layout_default(&frame->ch_layout, channels);
    frame->nb_samples = frames;
    if (frames <= 0 || av_frame_get_buffer(frame, 0) < 0)
        return std::nullopt;
    std::memcpy(frame->data[0], samples, std::size_t(frames) * std::size_t(channels) * sizeof(float));
    return MediaSample{Kind::audio, pts, std::nullopt, std::move(owned)};
}

std::optional<MediaSample> MediaSample::picture(const uchar* pixels, int width, int height, qsizetype stride,
                                                qint64 pts)
{
    AVFrame* frame = av_frame_alloc();
    if (!frame)
        return std::nullopt;
    std::shared_ptr<const AVFrame> owned = adopt(frame);
    frame->format = AV_PIX_FMT_BGRA;
    frame->width = width;
    frame->height = height;
    if (width <= 0 || height <= 0 || av_frame_get_buffer(frame, 0) < 0)
        return std::nullopt;
    // Row by row, since the frame may pad its rows: at width 3, 12 bytes are copied whatever the
    // two strides are.
    for (int row = 0; row < height; ++row)
        std::memcpy(frame->data[0] + std::ptrdiff_t(row) * frame->linesize[0], pixels + row * stride,
                    std::size_t(width) * 4);
    return MediaSample{Kind::video, pts, std::nullopt, std::move(owned)};
}

std::optional<MediaSample> shiftTimestamps(const MediaSample& sample, double seconds)
{
    if (seconds == 0)
        return sample;
    const double nanos = std::round(seconds * double(HostClock::kNanosPerSecond));
    // Tested before the conversion, which is undefined for NaN or a value beyond 64 bits; the
    // bound lies just under 2^63.
    if (!std::isfinite(nanos) || std::abs(nanos) >= 9.2e18)
        return std::nullopt;
    const auto amount = qint64(nanos);
    MediaSample moved = sample;
    // Works on the copy, so an overflow leaves the caller's sample as it was.
    for (std::optional<qint64>* time : {&moved.pts, &moved.dts}) {
        if (!*time)
            continue;
        qint64 sum = 0;
        if (__builtin_add_overflow(**time, amount, &sum))
            return std::nullopt;
        *time = sum;
    }
    return moved;
}

} // namespace tarnwick
