#pragma once

#include "core/files/ArchiveEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Reading one line of bsdtar's verbose listing ("-tvf" under LC_ALL=C.UTF-8):
// permissions, link count, owner, group, size, month, day, time or year,
// name. Pure functions; any thread.
namespace tarnwick::Archive {

// The member a listing line describes, or none. A link's " -> target" is
// cut off the name, and for a symbolic link (permissions starting with "l")
// kept as its link target; a line whose permissions start with "d", or whose name ends in
// "/", is a folder of size 0. bsdtar writes a backslash, control characters
// and every byte that is not UTF-8 as an escape ("\351", "\\", "\n"), and
// in the C locale every byte beyond ASCII; they are undone, so the path is
// the member's own name, as path text when it is not UTF-8.
// `now` dates lines that show a time instead of a year.
std::optional<Entry> tarEntry(const QString& line, const QDateTime& now = QDateTime::currentDateTime());

// The members of a whole listing, one line after another, skipping lines
// that give none; the same as reading each line with `tarEntry`.
QList<Entry> tarEntries(const QString& listing, const QDateTime& now = QDateTime::currentDateTime());

// The local date of a listing line: month name (English, any case), day,
// and a time "hh:mm" in the year of `now` (the year before when that lies
// more than a day after `now`) or a year at midnight. None when a part
// cannot be read.
std::optional<QDateTime> tarDate(const QString& month, const QString& day,
                                 const QString& timeOrYear, const QDateTime& now);

} // namespace tarnwick::Archive
