#pragma once

#include "media/audio/LoudnessResult.h"

#include <functional>
#include <optional>

extern "C" {
struct AVStream;
}

// The loudness of one sound track: the whole track decoded to interleaved
// floats at its own rate and fed to the loudness meter, with the track's
// share of the measurement's progress and cancel asked before each
// packet. Blocking; any thread.
namespace tarnwick {
class MediaFile;
}

namespace tarnwick::VideoPreflight {

// Where one track's pass lies in its measurement's progress: the sound
// tracks share what the picture pass leaves (0.7 to 1 after it, else all)
// in equal parts, every value times the caller's scale.
struct LoudnessShare {
    double trackIndex = 0;  // counted from 0
    double trackCount = 1;
    bool afterPicture = false;
    double progressScale = 1;

    // The measurement's progress at `fraction` (0 to 1) of the track.
    double at(double fraction) const;
};

// The meter's figures for `track` of `media`, read as `channels` channels
// at `sampleRate` Hz; none for a track without channels or rate, one
// whose codec cannot be decoded, a read that breaks off and a cancelled
// pass. A damaged packet costs its samples only. Progress goes to
// `progress`, in steps of more than 5 % of the track, only when the track
// states its duration.
std::optional<MediaConvert::LoudnessResult> measureLoudness(MediaFile& media, const AVStream& track,
                                                            double sampleRate, int channels,
                                                            const std::function<bool()>& isCancelled,
                                                            const std::function<void(double)>& progress,
                                                            const LoudnessShare& share);

} // namespace tarnwick::VideoPreflight
