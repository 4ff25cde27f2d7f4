#pragma once

#include "capture/transcripts/CallNotesLines.h"
#include "capture/transcripts/CallNotesReply.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <span>

// The Markdown document of a call's notes, for the notes file and the
// copied text, with headings and speaker labels in the notes' language.
namespace tarnwick::CallNotes {

// "# <title>", the date (medium date, short time, in the notes' language,
// else the user's, in the date's own time zone) and the duration, then the
// sections of the notes that hold something and the transcript, each line
// ended by a Markdown line break. Pure; any thread.
QString markdown(const std::optional<Notes>& notes, std::span<const Line> lines, const QString& title,
                 const QDateTime& date, const QString& code, double duration);

} // namespace tarnwick::CallNotes
