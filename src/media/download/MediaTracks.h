#pragma once

#include <QByteArray>
#include <QString>

extern "C" {
#include <libavutil/avutil.h>
struct AVFormatContext;
struct AVStream;
}

// What the download engine asks of a media file's tracks, through
// libavformat (MediaInput). Blocking; any thread but the main one.
namespace tarnwick::VideoDownload {

// The first picture or sound stream in stream order; a cover picture is
// no picture stream. None without one.
AVStream* firstTrack(const AVFormatContext& format, AVMediaType type);

// A short codec name for messages: the track's four-character code (or
// for a container without one, the code the codec goes by), trimmed, with
// "VP9", "VP8", "AV1" and "Opus" for theirs; "unknown" when there is none.
QString codecName(const AVStream& stream);

// Which streams the file holds; neither when it cannot be read.
struct TrackPresence {
    bool picture = false;
    bool sound = false;
};
TrackPresence trackPresence(const QByteArray& path);

} // namespace tarnwick::VideoDownload
