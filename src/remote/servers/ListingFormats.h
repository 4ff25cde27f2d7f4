#pragma once

#include "core/files/RemoteEntry.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <optional>

// Servers' text listings read into entries. A listing is whatever the
// server sent, so these never fail: lines they do not know, unsafe names and
// unreadable numbers are skipped or read as absent. Pure; any thread.
namespace tarnwick {

// Whether a name from a server may stand for one entry of a folder: not
// empty, not "." or "..", and without "/" or NUL.
bool isSafeName(const QString& name);

// A Unix long listing (ls -l) or a DOS directory listing, line by line. Times
// without a year are of the year of `now`, or of the year before when that
// puts them more than a day after `now`; all are read in `timeZone`. In
// single-entry mode (the listing of one path) a name only has to be neither
// empty, "." nor ".."; in list mode it must be safe.
QList<RemoteEntry> parseListing(const QString& text, const QDateTime& now, const QTimeZone& timeZone,
                                bool single);

// An FTP MLSD reply; the folder itself and its parent (cdir, pdir) are left out.
QList<RemoteEntry> parseMLSD(const QString& text);

// An MLSD time, "YYYYMMDDHHMMSS" in UTC with an ignored fraction after it.
std::optional<QDateTime> mlsdDate(const QString& value);

} // namespace tarnwick
