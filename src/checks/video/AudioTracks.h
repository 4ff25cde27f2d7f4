#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <QList>

#include <functional>

extern "C" {
struct AVStream;
}

// The sound tracks of a measured file, in track order: what each states
// of itself (codec, channels and their layout, rate, PCM depth, bit rate,
// duration, language, title) and the loudness of each through one
// decoding pass. Blocking; any thread.
namespace tarnwick {
class MediaFile;
}

namespace tarnwick::VideoPreflight {

// The facts `stream`, the `index`th sound track (from 0), states; a fact
// it does not state keeps its start, and the language "und" is none.
Preflight::AudioTrackInfo audioTrack(const AVStream& stream, qint64 index);

// Every sound track of `media` with its loudness, unless `isCancelled`
// says so when the track's turn comes: the tracks after a cancel are
// listed without it. `afterPicture` says the picture pass took the first
// 70 % of the progress; each value reported is multiplied by
// `progressScale`.
QList<Preflight::AudioTrackInfo> measureAudioTracks(MediaFile& media, bool afterPicture,
                                                    const std::function<void(double)>& progress,
                                                    const std::function<bool()>& isCancelled, double progressScale);

} // namespace tarnwick::VideoPreflight
