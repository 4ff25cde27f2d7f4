#pragma once

#include "platform/Error.h"

#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// Playable MP4 copies of videos the desktop's players cannot be counted on
// to play, made by the outside program ffmpeg and kept in a small cache.
//
// Contract:
// - A preview is named after a digest of the source's path, size and
//   modification time, so an unchanged file is prepared once and a changed
//   one gets a new preview; at most kKeptPreviews entries stay in the cache
//   folder, the least recently used going first.
// - Preparing copies the streams into MP4 when they fit (H.264 or HEVC
//   picture, AAC, MP3 or ALAC sound or none), else encodes the picture with
//   libx264; ffmpeg writes a hidden part file and a hidden progress report
//   in the cache folder, and every way out removes both: only a finished
//   preview is ever moved into place.
// - ffmpeg runs through ProcessRunner with ffmpegLimits(), is stopped when
//   the cancel flag is raised or a deadline of FfmpegWatch passes, and never
//   touches a file of the user's but the source it reads.
// - `prepare` blocks; any thread but the main one. The progress handler is
//   called on the preparing thread.
namespace tarnwick::VideoPreviewTranscode {

inline constexpr int kKeptPreviews = 6;

// The video extensions (lower case, without the dot) the desktop's players
// cannot be counted on to play, so a preview of them is made by transcoding:
// webm, mkv, avi, flv, f4v, wmv, asf, ogv, ogm, mpg, mpeg, m2v, vob, ts,
// mts, m2ts, rm, rmvb, divx, mxf.
const QSet<QString>& unplayableExtensions();

// What ffmpeg's reading of a source reveals.
struct ProbeInfo {
    std::optional<double> duration;     // seconds
    std::optional<QString> videoCodec;  // first picture stream, lower case
    std::optional<QString> audioCodec;  // first sound stream, lower case
    std::optional<int> height;          // of the first picture stream
};

// A preparation that failed (`failed`, with ffmpeg's last error line or a
// sentence of its own) or was cancelled ("Cancelled.").
class PrepareError : public Error {
public:
    enum class Kind { failed, cancelled };

    static PrepareError failed(const QString& text);
    static PrepareError cancelled();

    Kind kind() const { return kind_; }

private:
    PrepareError(Kind kind, const QString& text) : Error(text), kind_(kind) {}

    Kind kind_;
};

// $XDG_CACHE_HOME/Tarnwick/VideoPreviews; not created here.
QString cacheDirectory();

// The preview's place in `folder` for `source`: 24 lower-case hexadecimal
// digits of the SHA-256 of "path|size|mtime", then ".mp4". A source whose
// attributes cannot be read counts as size 0 and time 0.0.
QUrl cacheURL(const QUrl& source, const QString& folder);

// Returns a playable preview of `source`, prepared with the ffmpeg at
// `ffmpeg` into `folder`, or the cached one at once (touched, nothing run).
// `progress` gets fractions between 0 and 1.
// Throws PrepareError, or PosixError when the folder cannot be made, ffmpeg
// cannot be started or the finished file cannot be moved into place.
QUrl prepare(const QUrl& source, const QUrl& ffmpeg, const QString& folder,
             const std::function<void(double)>& progress, const CancelFlag& cancel);

// The reading of ffmpeg's "-i" text: the "Duration:" line and the first
// picture and sound "Stream #" lines (cover pictures skipped).
ProbeInfo probeInfo(const QString& text);

// The latest time (seconds) in the tail of a progress report: the last
// readable "out_time_us=" or "out_time_ms=" line, both in microseconds.
std::optional<double> outTime(const QString& tail);

// The text of the file's last 2,048 bytes (invalid UTF-8 as U+FFFD); none
// when it cannot be opened or read.
std::optional<QString> readTail(const QString& path);

// Removes all but the `keep` newest entries of `folder` (hidden ones
// included); failures are ignored.
void prune(const QString& folder, int keep);

} // namespace tarnwick::VideoPreviewTranscode
