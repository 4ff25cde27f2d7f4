#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <optional>

extern "C" {
struct AVStream;
}

// The video track a measurement looks at (the file's first) with what its
// stream states of itself: codec name, word and the chroma the codec
// fixes, stored and shown size, rotation, nominal frame rate and bit rate. A fact the stream does not
// state keeps its start (0, empty). Pure; any thread.
namespace tarnwick::VideoPreflight {

struct VideoTrack {
    Preflight::VideoInfo info;
    // The track's own duration in seconds; none when the stream does not
    // state it, and then the sound's length is not compared with it.
    std::optional<double> duration;
};

// The quarter turn players are asked to make, clockwise, as 0, 90, 180 or
// 270, of a turn of `clockwiseDegrees` (nearest quarter, any sign).
qint64 rotation(double clockwiseDegrees);

VideoTrack videoTrack(const AVStream& stream);

} // namespace tarnwick::VideoPreflight
