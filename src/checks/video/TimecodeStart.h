#pragma once

#include "checks/preflight/PreflightMeasurements.h"
#include "media/video/MediaFile.h"

#include <cstdint>
#include <optional>

// The start timecode of a file, from its QuickTime timecode track: the
// rate and drop-frame flag of the track's description, the frame number of
// its first sample that holds one. Blocking; any thread.
namespace tarnwick::VideoPreflight {

// The start a description and a first frame number make: the rate the
// description states, else 25 frames a second; none without both.
std::optional<Preflight::TimecodeInfo> timecodeStart(const std::optional<TimecodeTrack::Format>& format,
                                                     std::optional<uint32_t> firstFrame);

// The start of the timecode `track` of `media`; none when it cannot be
// read. Reads at most the track's first 16 samples.
std::optional<Preflight::TimecodeInfo> readTimecode(MediaFile& media, const AVStream& track);

} // namespace tarnwick::VideoPreflight
