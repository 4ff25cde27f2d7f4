#pragma once

#include "checks/video/PictureAnalysis.h"
#include "media/video/MediaFile.h"

#include <functional>

// Every frame of a video track decoded (libavcodec, as many threads as
// the machine has) and its luma, as 8-bit limited range (black 16, white
// 235) whatever the source's range and depth, handed to the picture
// analysis, with the picture's share of the measurement's progress and
// cancel asked before each packet. Blocking; any thread.
namespace tarnwick::VideoPreflight {

// How the reading ended.
struct FrameReading {
    // Packets or frames that would not decode, plus one when the reading
    // broke off after some frames; 1 when it broke off before any or could
    // not start; 0 when cancelled.
    qint64 errors = 0;
    // Nothing usable was read, or the reading was cancelled.
    bool failed = false;

    friend bool operator==(const FrameReading&, const FrameReading&) = default;
};

// Reads `track` of `media` into `analysis` (frame times from the track's
// start, in seconds). Progress is each frame's time over `duration`, in
// steps of more than 2 %, times 0.7 when sound is measured after the
// pictures and times `progressScale`; none when `duration` is not above 0.
FrameReading analyseFrames(MediaFile& media, const AVStream& track, PictureAnalysis& analysis, double duration,
                           const std::function<bool()>& isCancelled, const std::function<void(double)>& progress,
                           bool audioFollows, double progressScale);

} // namespace tarnwick::VideoPreflight
