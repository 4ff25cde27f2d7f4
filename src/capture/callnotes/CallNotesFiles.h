#pragma once

#include "platform/Error.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>
#include <sys/types.h>

// The files of the call notes page: which of the sources it works on, how
// long that file plays, and the notes file written beside a recording or
// file. All of them touch the disk: any thread but the main one.
namespace tarnwick::CallNotes {

// The last source that is a video (MediaConvert::isVideo) or has one of
// the audio extensions, compared in lower case; none without one.
std::optional<QUrl> pickMedia(const QList<QUrl>& sources);

// The file's length in seconds as libavformat reads it; 0 when it cannot
// be read.
double mediaDuration(const QUrl& file);

// A notes file as it was written: which entry, its size and change time,
// so that a later write can tell whether anybody touched it since.
struct Written {
    QUrl file;
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = -1;
    qint64 modified = 0;  // nanoseconds since 1970

    bool operator==(const Written&) const = default;
};

// The notes file could not be written; the sentence names the source.
class NotesFileFailure : public Error {
public:
    explicit NotesFileFailure(const QUrl& source);
};

// Writes `text` (UTF-8, atomically) beside `source` as "<base> notes.md",
// the first free name by the copy rule. With `replacing`, that file is
// written over instead, but only while it is still the entry written then,
// of the size and change time written: a file edited, replaced or removed
// since is kept, and the notes go to a free name. Throws NotesFileFailure.
Written writeNotes(const QString& text, const QUrl& source, const std::optional<Written>& replacing);

} // namespace tarnwick::CallNotes
