#pragma once

#include "media/audio/AudioSettings.h"
#include "media/audio/AudioTools.h"
#include "media/convert/MediaConvert.h"

#include <QUrl>

#include <functional>

namespace tarnwick {

class CancelFlag;

namespace MediaConvert {

// Converts the sound of `source` (a sound file, or a movie's first sound
// track) into a file of `format` at `destination`, or at the next free
// name when that was taken meanwhile; returns where it went.
// - WAV, AIFF, CAF, FLAC, ALAC and AAC are written by the ffmpeg program at
//   the source's rate and channels (AAC: an AAC rate, at most 8 channels,
//   an offered bit rate); a FLAC file is read back and must be as long as
//   its source. MP3 goes through lame when found (a 16-bit WAV of at most 2
//   channels made first), else through ffmpeg's own MP3 encoder. OGG and
//   OPUS are the same Ogg Opus stream (writeOggOpus) at most 256 kbit/s.
// - Everything is written into a private temporary folder beside the
//   destination and moved out only when it is complete: any failure or a
//   cancellation leaves neither a destination nor a temporary file, and
//   nothing that was there is replaced.
// - Throws ConvertError (cancelled, missing, noTool …), whose messages name
//   the source's last path component, or Error when the destination's
//   folder cannot be written.
// Blocking; not on the main thread. `progress` (0 to 1; may be empty) and
// `isCancelled` are called from a watcher thread as well as the caller's.
QUrl convertAudio(const QUrl& source, const QUrl& destination, AudioFormat format, const AudioOptions& options,
                  const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
                  const AudioTools& tools = AudioTools::found());

// The same, stopped by a job's flag.
QUrl convertAudio(const QUrl& source, const QUrl& destination, AudioFormat format, const AudioOptions& options,
                  const std::function<void(double)>& progress, const CancelFlag& cancel,
                  const AudioTools& tools = AudioTools::found());

} // namespace MediaConvert
} // namespace tarnwick
