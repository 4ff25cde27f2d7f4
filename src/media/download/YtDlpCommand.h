#pragma once

#include "media/download/VideoDownload.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// The text work around yt-dlp: the argument list of one download, the
// format each quality asks for, the progress its output lines tell and the
// one-line progress text the download sheet shows. Pure; any thread.
namespace tarnwick::VideoDownload {

// The "-f" selector of `quality`. With ffmpeg yt-dlp may merge the best
// picture with the best sound; without it only H.264 picture and AAC sound
// that need no ffmpeg (no HLS stream), as two files or one.
QString formatSelector(Quality quality, bool hasFFmpeg);

// The arguments of one download into `folder` (the executable not
// included), each element one argument for a child started without a
// shell: the fixed options, the format, the sort order, the browser whose
// sign-in yt-dlp reads, the ffmpeg program and its merge options, the
// output template (each stream in a folder of its format id without
// ffmpeg; titles cut to 200 bytes so a name stays under the 255 the file
// systems allow), then "--" and the trimmed link, so a link is never taken
// for an option.
QStringList arguments(const QString& link, Quality quality, const QString& folder,
                      const std::optional<QString>& ffmpeg, const std::optional<QString>& browser);

// The share done (0 … 1) and the detail a "[download]" line with a
// percentage tells: the tag removed, double spaces made single (one pass),
// trimmed. None for any other line.
std::optional<Progress> progressFromLine(QStringView line);

// A size yt-dlp writes ("~ 1.5GiB", "12.5MiB", "1.2 GB") in bytes, binary
// units with "iB"; none for anything else or a count beyond 64 bits.
std::optional<qint64> byteCount(QStringView size);

// The text beside a progress bar: the detail itself (localised) before any
// share is done, else "36%", the speed ("3.4 MB/s") and the time left
// ("31 s left", "3 min left") that the detail tells, joined by " · ".
QString progressText(const QString& detail, double fraction);

} // namespace tarnwick::VideoDownload
