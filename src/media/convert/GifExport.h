#pragma once

#include "media/audio/AudioTools.h"
#include "media/convert/GIFOptions.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::MediaConvert {

// Turns the picture of the video `source` into an animated GIF that loops
// for ever, planned by GifPlan (the sound is left out), made by one ffmpeg
// run through an export session: written privately and published at
// `output`, or the next free name when that was taken meanwhile, never over
// anything; returns where it went. Throws ConvertError naming the source's
// last path component: unreadable without a picture track, unsupported
// when no frame is planned, failed with "no frames could be read" when
// none could, cancelled, noTool; a failed or cancelled run leaves nothing.
// Blocking; not on the main thread. `progress` (0 to 1; may be empty) and
// `isCancelled` are called from a watcher thread.
QUrl exportGIF(const QUrl& source, const QUrl& output, const GIFOptions& options,
               const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
               const AudioTools& tools = AudioTools::found());

// The expected bytes of that GIF: three frames, at 10, 50 and 90 % of the
// clip, made the same way into memory, scaled up to the planned frame
// count; none when it cannot tell. Never throws; writes nothing. Blocking;
// not on the main thread.
std::optional<qint64> estimateGIFSize(const QUrl& source, const GIFOptions& options,
                                      const AudioTools& tools = AudioTools::found());

} // namespace tarnwick::MediaConvert
