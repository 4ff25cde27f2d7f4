#pragma once

#include "checks/preflight/PreflightMeasurements.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>

// The in-depth measurement of one video or sound file into the
// measurements a delivery profile judges: its file facts and container,
// its tracks, its first video track with its codec details, colour and
// key-frame structure and every decoded picture's analysis, its start
// timecode, its sound tracks with their loudness. The file is
// opened once (MediaFile) and read phase after phase; nothing throws: a
// fact the file does not state keeps its start, and a file that cannot be
// opened as media is `readable` false with only what its name and size
// tell. The work runs on the work pool; `progress` and `isCancelled` are
// called from its threads.
namespace tarnwick::VideoPreflight {

using Progress = std::function<void(double fraction)>;
using IsCancelled = std::function<bool()>;

// The measurement of `file`, a local file. `progress` gets fractions from
// 0 to 1, the last one 1 once the file is measured; `isCancelled` is asked
// during the long reading passes, which stop early when it says so.
QCoro::Task<Preflight::Measurements> measure(QUrl file, Progress progress, IsCancelled isCancelled);
// The same measurement with every fraction multiplied by `progressScale`
// before `progress` gets it.
QCoro::Task<Preflight::Measurements> measure(QUrl file, IsCancelled isCancelled, Progress progress,
                                             double progressScale);

// The measurement done in place, blocking its thread; each fraction
// multiplied by `progressScale`.
Preflight::Measurements measureNow(const QUrl& file, const Progress& progress, const IsCancelled& isCancelled,
                                   double progressScale = 1.0);

// How far the sound's length is from the picture's: the first audio
// track's duration against the video track's; none unless both are known,
// so a file without sound, or whose sound does not state its length, has
// none.
std::optional<double> avDurationMismatch(const std::optional<double>& videoDuration,
                                         const std::optional<double>& firstAudioDuration);

} // namespace tarnwick::VideoPreflight
