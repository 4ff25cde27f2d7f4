#include "checks/video/SampleScan.h"

#include "media/video/MediaFile.h"

#include <cmath>

extern "C" {
#include <libavcodec/packet.h>
#include <libavformat/avformat.h>
}

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

// Decode and presentation times further apart than this mean reordering:
// a container's rounding of the same time stays within it.
constexpr double kReorderedSeconds = 0.0005;
// Below this spread of the bytes a second around their mean a bit rate
// is constant.
constexpr double kConstantVariation = 0.15;

std::optional<double> seconds(int64_t time, AVRational base)
{
    if (time == AV_NOPTS_VALUE)
        return std::nullopt;
    return double(time) * av_q2d(base);
}

} // namespace

void SampleTally::add(bool key, std::optional<double> presentation, std::optional<double> decode, qint64 bytes)
{
    ++samples_;
    if (presentation && decode && std::abs(*decode - *presentation) > kReorderedSeconds)
        reordered_ = true;
    if (key) {
        if (run_ > 0) {
            ++intervals_;
            intervalSum_ += run_;
            longest_ = std::max(longest_, run_);
        }
        run_ = 1;
    } else {
        ++run_;
    }
    const double time = presentation.value_or(0);
    if (std::isfinite(time) && std::abs(time) < 9e15)
        bytesPerSecond_[qint64(std::trunc(time))] += double(bytes);
}

std::optional<SampleScan> SampleTally::result() const
{
    if (samples_ == 0)
        return std::nullopt;
    // The run open at the end is the last interval; the first one also
    // counts the frames before the first key frame.
    const qint64 intervals = intervals_ + (run_ > 0 ? 1 : 0);
    const qint64 sum = intervalSum_ + run_;
    SampleScan scan;
    scan.keyframeInterval = sum / intervals;
    scan.maxKeyframeInterval = std::max(longest_, run_);
    scan.hasBFrames = reordered_;
    // The last second is usually partial: it is left out.
    const qsizetype whole = qsizetype(bytesPerSecond_.size()) - 1;
    if (whole >= 3) {
        double total = 0;
        auto end = std::prev(bytesPerSecond_.end());
        for (auto second = bytesPerSecond_.begin(); second != end; ++second)
            total += second->second;
        const double mean = total / double(whole);
        double squares = 0;
        for (auto second = bytesPerSecond_.begin(); second != end; ++second)
            squares += (second->second - mean) * (second->second - mean);
        const double variation = std::sqrt(squares / double(whole)) / mean;
        scan.bitrateMode = mean > 0 && variation < kConstantVariation ? u"CBR"_s : u"VBR"_s;
    }
    return scan;
}

std::optional<SampleScan> scanSamples(MediaFile& media, const AVStream& track,
                                      const std::function<bool()>& isCancelled)
{
    SampleTally tally;
    bool cancelled = false;
    media.readPackets(track, [&](const AVPacket& packet) {
        if (isCancelled()) {
            cancelled = true;
            return false;
        }
        tally.add(packet.flags & AV_PKT_FLAG_KEY, seconds(packet.pts, track.time_base),
                  seconds(packet.dts, track.time_base), packet.size);
        return true;
    });
    if (cancelled)
        return std::nullopt;
    return tally.result();
}

} // namespace tarnwick::VideoPreflight
