#pragma once

#include "media/audio/AudioTools.h"
#include "media/convert/MediaConvert.h"
#include "media/convert/VideoSize.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::MediaConvert {

// How ffmpeg writes the frame files of one extension: its encoder's name
// and the arguments that set it up (JPEG at quality 2 in full-range 4:4:4,
// TIFF with LZW). Fixed table; any thread.
struct FrameEncoding {
    QByteArray encoder;
    QStringList arguments;
};
std::optional<FrameEncoding> frameEncoding(const QString& ext);

// The frames a clip of `duration` seconds at `fps` holds, rounded, at least
// 1; an unknown rate (0) counts as 25.
qint64 plannedFrameCount(double duration, double fps);

// The digits of a frame number: as many as the planned count has, at least
// five.
int frameNumberWidth(qint64 planned);

// Makes the new folder "<base> frames" in `folder`, or "<base> frames 2",
// "<base> frames 3" … when a name is taken (by any entry); returns it.
// Throws Error with the reason when none can be made. Blocking.
QUrl makeFramesFolder(const QString& base, const QUrl& folder);

// Writes every frame of the first picture track of `source`, upright, as
// "<base>_<number>.<ext>" (numbers from 1, frameNumberWidth digits) into a
// new folder made by makeFramesFolder in `folder`, shrunk by
// VideoSize::scaled; returns the folder. One ffmpeg run with the usual
// deadlines, limits and cancel. Throws ConvertError naming the source's
// last path component: unreadable without a picture track, noEncoder (the
// extension in upper case; checked before any folder is made), cancelled (the folder
// and every frame in it removed), failed (ffmpeg's reason, or "no frames"
// when none was written; the frames written stay). Blocking; not on the
// main thread. `progress` (0 to 1; may be empty) and `isCancelled` are
// called on the calling thread.
QUrl exportFrames(const QUrl& source, const QUrl& folder, const VideoFormat::Frames& target, VideoSize size,
                  const std::function<void(double)>& progress, const std::function<bool()>& isCancelled,
                  const AudioTools& tools = AudioTools::found());

} // namespace tarnwick::MediaConvert
