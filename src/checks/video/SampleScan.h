#pragma once

#include "media/video/MediaFile.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>

// One pass over a video track's stored packets, nothing decoded: the
// spacing of its key frames, whether frames are stored out of
// presentation order (B-frames) and whether its bit rate is constant.
// Blocking; any thread.
namespace tarnwick::VideoPreflight {

struct SampleScan {
    qint64 keyframeInterval = 0;     // frames, the mean of the intervals (truncated)
    qint64 maxKeyframeInterval = 0;  // frames
    bool hasBFrames = false;
    QString bitrateMode;  // "CBR", "VBR", or empty below three whole seconds

    friend bool operator==(const SampleScan&, const SampleScan&) = default;
};

// The tally of the pass, one sample after the other in stored order.
class SampleTally {
public:
    // A sample: whether it is a key frame, its presentation and decode
    // times in seconds (none when the stream gives none) and its size.
    void add(bool key, std::optional<double> presentation, std::optional<double> decode, qint64 bytes);
    // None before any sample.
    std::optional<SampleScan> result() const;

private:
    qint64 samples_ = 0;
    qint64 run_ = 0;
    qint64 intervals_ = 0;
    qint64 intervalSum_ = 0;
    qint64 longest_ = 0;
    bool reordered_ = false;
    std::map<qint64, double> bytesPerSecond_;
};

// The pass over `track` of `media`; `isCancelled` is asked before each
// packet, and a cancelled pass, a track without packets and one that
// cannot be read give none. A read error after some packets ends the pass
// with what was read.
std::optional<SampleScan> scanSamples(MediaFile& media, const AVStream& track,
                                      const std::function<bool()>& isCancelled);

} // namespace tarnwick::VideoPreflight
