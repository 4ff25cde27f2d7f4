#pragma once

#include "media/shots/ShotTypes.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick {
class CancelFlag;
}

// One video file per shot, written by the ffmpeg program through
// FfmpegExportSession: cut from the source without re-encoding (its quality
// and container kept, a clip may start on the key frame before its shot),
// or re-encoded as H.264 MPEG-4 so every clip starts on its first frame.
namespace tarnwick::ShotDetect {

// The container of the clips: "mp4" when re-encoding; otherwise "mov" and
// "m4v" for sources of those extensions (any letter case), else "mp4".
QString clipExtension(const QUrl& source, bool reencode);

// "Holiday 007": the name of shot k (from 0) of `count`, numbered from 1
// with at least three digits, or as many as `count` has.
QString clipName(const QString& base, qsizetype k, qsizetype count);

// Writes the shots of `source`, in order, into `folder`, making it and the
// folders above it when missing, and returns the files written. Shot k is
// named names[k] when there is such a name (one path component, without
// the extension), else "<source name less extension> <k + 1>", numbered
// with at least three digits ("clip 001.mov"). A file is never replaced: a
// name taken meanwhile gives the clip the next free name by the copy rule.
// `progress` gets (k + p) / count while shot k is at p, and 1.0 once the
// last file is done (at once for no shots); `isCancelled` is asked before
// each shot and while one is written.
// On a failure or a stop every file this call wrote is removed, and the
// folder when this call made it and it is empty again; then ShotError
// failed (a name that is no single path component, before anything is
// written; "cannot export" without the ffmpeg program; ffmpeg's own
// message or "export failed") or cancelled is thrown. A folder that cannot
// be made throws PosixError. Blocking; never on the main thread.
QList<QUrl> exportShots(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& folder,
                        const std::optional<QStringList>& names, const std::function<void(double)>& progress,
                        const std::function<bool()>& isCancelled);

// The same, stopped by the shared flag.
QList<QUrl> exportShots(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& folder,
                        const std::optional<QStringList>& names, const std::function<void(double)>& progress,
                        const CancelFlag& cancel);

// The shots of a video written into a folder of their own.
struct ShotFiles {
    QUrl folder;
    QList<QUrl> files;
};

// Makes a new folder "<stem> shots" in `parent`, else "<stem> shots 2",
// "… 3" and on: each is made by a call that fails when anything holds the
// name, so no folder that was there is ever written into. Then writes the
// shots into it as exportShots does, without names. On a failure or a stop
// the folder goes again when it is empty (the export has taken its files
// back), then the error is thrown on; a folder that cannot be made throws
// PosixError. Blocking; never on the main thread.
ShotFiles exportIntoNewFolder(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& parent,
                              const QString& stem, const std::function<void(double)>& progress,
                              const std::function<bool()>& isCancelled);

// The same with the folder's first name given whole ("Interview clips",
// then "Interview clips 2" …) and the shots named as exportShots names them.
ShotFiles exportNamedIntoNewFolder(const QUrl& source, const QList<Shot>& shots, bool reencode, const QUrl& parent,
                                   const QString& folderName, const std::optional<QStringList>& names,
                                   const std::function<void(double)>& progress,
                                   const std::function<bool()>& isCancelled);

} // namespace tarnwick::ShotDetect
