#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

#include <QCoro/QCoroTask>

namespace tarnwick {

class CancelFlag;

// The two tracks of a call laid on one timeline, the call audio `systemOffset`
// seconds after the microphone, mixed into one AAC file in the Call Notes
// folder, named after the call's start.
namespace CallMixdown {

struct Tracks {
    std::optional<QUrl> mic;     // "mic.m4a"
    std::optional<QUrl> system;  // "system.m4a"
    double systemOffset = 0;     // seconds, ≥ 0
};

// "Call " and the start in the user's time zone as "yyyy-MM-dd HH.mm".
QString recordingName(const QDateTime& started);

// "<name>.m4a" in `folder` when no entry holds it, else "<name> 2.m4a",
// "<name> 3.m4a" … Reads the disk. Throws FileOps::NoFreeName.
QUrl freeRecordingURL(const QUrl& folder, const QString& name);

// A track's length in seconds read by libavformat; 0 when the file is not
// sound it reads. Reads the disk.
double duration(const QUrl& file);

// Mixes the tracks into the first free name of `name` in `folder` (made
// with its parents when missing) through the ffmpeg program and answers
// where the file went. A track that is not readable sound or lasts 0.1 s
// or less is left out; with none left, CallFailure::nothingRecorded. A
// folder that cannot be made throws Error with the reason; a failed or
// cancelled export CallFailure::couldNotSave, leaving no partial file.
// Nothing of the tracks is touched. Blocking; not on the main thread.
QUrl mixDown(const Tracks& tracks, const QUrl& folder, const QString& name, const CancelFlag& cancel);

// The same run on the work pool and awaited.
// The arguments are held by reference until the task ends.
QCoro::Task<QUrl> mixDownAsync(const Tracks& tracks, const QUrl& folder, const QString& name,
                               const CancelFlag& cancel);

} // namespace CallMixdown
} // namespace tarnwick
