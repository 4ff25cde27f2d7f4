#pragma once

#include "platform/Error.h"

#include <QString>

namespace tarnwick::SubtitleConvert {

// Why a subtitle file or a movie gave no subtitles; the message names the
// file (its last path component, bare).
class Failure : public Error {
public:
    enum class Reason { unreadable, empty, noSubtitles };

    // "<name>: the file can't be read as text."
    static Failure unreadable(const QString& fileName);
    // "<name>: no subtitles with timing were found."
    static Failure empty(const QString& fileName);
    // "<name> has no subtitle track (burned-in subtitles are part of the
    // picture and can't be taken out)."
    static Failure noSubtitles(const QString& fileName);

    Reason reason() const { return reason_; }
    const QString& fileName() const { return fileName_; }

private:
    Failure(Reason reason, const QString& fileName, const QString& message)
        : Error(message), reason_(reason), fileName_(fileName) {}
    Reason reason_;
    QString fileName_;
};

} // namespace tarnwick::SubtitleConvert
