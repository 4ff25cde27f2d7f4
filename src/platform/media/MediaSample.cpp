#include "platform/media/MediaSample.h"

#include "platform/media/HostClock.h"

#include <cmath>

extern "C" {
#include <libavutil/frame.h>
}

namespace tarnwick {

std::shared_ptr<const AVFrame> MediaSample::adopt(AVFrame* frame)
{
    return std::shared_ptr<const AVFrame>(frame, [](const AVFrame* made) {
        AVFrame* owned = const_cast<AVFrame*>(made);
        av_frame_free(&owned);
    });
}

std::optional<MediaSample> shiftTimestamps(const MediaSample& sample, double seconds)
{
    if (seconds == 0)
        return sample;
    const double nanos = std::round(seconds * double(HostClock::kNanosPerSecond));
    if (!std::isfinite(nanos) || std::abs(nanos) >= 9.2e18)
        return std::nullopt;
    const auto amount = qint64(nanos);
    MediaSample moved = sample;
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

double hostClockShift(double presentation, double host)
{
    const double gap = host - presentation;
    return std::abs(gap) < 0.5 ? 0 : gap;
}

} // namespace tarnwick
