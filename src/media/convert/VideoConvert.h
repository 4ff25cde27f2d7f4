#pragma once

#include "media/audio/AudioTools.h"
#include "media/convert/GIFOptions.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/VideoSize.h"

#include <QSize>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {

class CancelFlag;

namespace MediaConvert {

// Whether the target's picture is shrunk to the chosen VideoSize: the
// H.264, HEVC and M4V movies. ProRes keeps the source's size; the others
// have a size rule of their own or no picture.
bool isResizable(VideoFormat format);

// ffmpeg's arguments between the input and the output for a movie target
// of a picture displayed at `shown` (rotation applied): the target's
// encoder and container, with the picture scaled only when `size` shrinks
// it (after ffmpeg turned it upright).
QStringList movieEncoding(VideoFormat format, QSize shown, VideoSize size);

// Converts the video `source` to `format` into `folder` (the source's own
// when none), under the source's name without its extension: a movie or
// sound file at the free name of outputURL, a GIF (exportGIF), or a new
// folder of frames (exportFrames); returns the file or the folder. Nothing
// there is ever replaced, and a failed or cancelled run leaves nothing of
// its own behind (frames written before a failure excepted).
// Checked in this order, each a ConvertError naming the source's last path
// component: missing, foreignContainer, the AVI advice, unreadable
// (readableMedia); a sound target (AAC, WAV, AIFF, MP3) without sound;
// a protected movie (DRM), for every movie target; then the target's own
// failures. `subtitles` writes every text track as SubRip
// (SubtitleConvert::extract) and returns the first file written, or throws
// its SubtitleConvert::Failure.
// Blocking; not on the main thread. `progress` (0 to 1; may be empty) and
// `isCancelled` may be called from a watcher thread as well as the
// caller's.
QUrl convertVideo(const QUrl& source, VideoFormat format, VideoSize size, const GIFOptions& gif,
                  const std::optional<QUrl>& folder, const std::function<void(double)>& progress,
                  const std::function<bool()>& isCancelled, const AudioTools& tools = AudioTools::found());

// The same, stopped by a job's flag.
QUrl convertVideo(const QUrl& source, VideoFormat format, VideoSize size, const GIFOptions& gif,
                  const std::optional<QUrl>& folder, const std::function<void(double)>& progress,
                  const CancelFlag& cancel, const AudioTools& tools = AudioTools::found());

} // namespace MediaConvert
} // namespace tarnwick
