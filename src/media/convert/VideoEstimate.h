#pragma once

#include "media/audio/AudioTools.h"
#include "media/convert/GIFOptions.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/VideoSize.h"

#include <QList>
#include <QUrl>

#include <optional>

namespace tarnwick::MediaConvert {

// The formulas of the estimate, truncated to whole bytes. Pure; any thread.
// - ProRes: rate × seconds × |width × height| × bits a pixel (2.37 for 422,
//   5.3 for 4444) ÷ 8.
qint64 proResEstimate(bool is4444, double fps, double seconds, double width, double height);
// - Sound: seconds × bits a second ÷ 8.
qint64 soundEstimate(double seconds, qint64 bitsPerSecond);
// - Frames: the samples' mean bytes × seconds × rate; none without samples.
std::optional<qint64> framesEstimate(const QList<qint64>& sampleBytes, double seconds, double fps);

// How many bytes converting `source` to `format` at `size` (GIFs with
// `gif`) will write, without converting: a GIF by estimateGIFSize; sound
// targets by their bit rate (256 kbit/s for MP3, else channels × rate ×
// the depth of the source); frames from two sample frames, at a third and
// two thirds of the clip, encoded in memory as the export would; ProRes
// by its formula at the source's own size; the other movies by the export
// session's own estimate. None when it cannot tell (no sound for a sound
// target, a zero estimate, the subtitle tracks). Never throws; writes
// nothing. Blocking (reads the file, may run ffmpeg); not on the main
// thread.
std::optional<qint64> estimateVideoSize(const QUrl& source, VideoFormat format, VideoSize size,
                                        const GIFOptions& gif, const AudioTools& tools = AudioTools::found());

} // namespace tarnwick::MediaConvert
