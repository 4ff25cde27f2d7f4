#pragma once

#include "capture/studio/StudioComposition.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// The edited sound of a recording, made by the ffmpeg program: each
// segment of each sound track cut out, played at its rate with its pitch
// kept, at its track's volume, placed at its output time, all mixed (never
// normalised, so volumes mean what they say) and padded or cut to the
// edited length, as 48 kHz stereo floats.
namespace tarnwick::StudioRender::StudioSoundMix {

constexpr int kRate = 48000;
constexpr int kChannels = 2;

// The filter graph, its output labelled "mixed"; empty without a segment.
// `rubberband` chooses ffmpeg's rubberband for the rates, else atempo.
QString graph(const StudioComposition& composition, bool rubberband);

// The ffmpeg program's arguments writing that sound as raw floats
// (f32le) to `output`.
QStringList arguments(const QUrl& recording, const StudioComposition& composition, bool rubberband,
                      const QString& output);

// Whether this ffmpeg has the rubberband filter (asked once).
bool hasRubberband(const QUrl& ffmpeg);

// Runs ffmpeg with a deadline of a minute plus four times the edited
// length, a memory limit and `isCancelled` checked ten times a second.
// Returns the reason when it failed; throws StudioError::cancelled.
// Blocking.
std::optional<QString> mix(const QUrl& ffmpeg, const QUrl& recording, const StudioComposition& composition,
                           const QString& output, const std::function<bool()>& isCancelled);

} // namespace tarnwick::StudioRender::StudioSoundMix
