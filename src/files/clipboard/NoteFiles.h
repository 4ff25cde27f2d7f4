#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// New files made from what was pasted: notes from text, pictures, and the
// free names they take. A new file never replaces anything: a name is free
// only when no directory entry holds it (a link to nothing included), and
// the file is linked to its name only while the name is still free.
namespace tarnwick::Clipboard {

// "yyyy-MM-dd HH-mm-ss" of `moment` in local time, the stamp in the names
// of pasted pictures and untitled notes ("2025-03-07 14-05-09").
QString pasteTimestamp(const QDateTime& moment = QDateTime::currentDateTime());

// The name of a note holding `text`: with control characters (a NUL
// among them) dropped and every line break ending a line, its first line
// with more than white space, trimmed, cut to 40 characters, "/" and ":"
// made "-", without a leading "."; "Note " and the stamp of `moment` when
// nothing is left. Always ends in ".txt", a name the one check of new
// names accepts.
QString noteFileName(const QString& text, const QDateTime& moment = QDateTime::currentDateTime());

// `url` when no entry is there, else the first free of "Report 2.pdf",
// "Report 3.pdf" ... ("Makefile 2" without an extension). Links are not
// followed: a dangling link takes its name. Throws FileOps::NoFreeName
// after maximumNameTries numbers.
QUrl uniqueDestination(const QUrl& url);

// Makes a new file holding `content` at `wanted` or, when that is taken,
// at the next free name of uniqueDestination; the content is complete
// before the file has a name. Its URL, or none when it could not be made,
// no free name was found, or the name fails the one check of new names
// (nameFault: a NUL, say, would make the disk read another name).
std::optional<QUrl> writeNewFile(const QUrl& wanted, const QByteArray& content);
// The same, throwing Error with why the file could not be made (the
// system's reason, "Read-only file system", or the name's fault).
QUrl makeNewFile(const QUrl& wanted, const QByteArray& content);

// Writes `text`, trimmed of white space and line breaks at both ends, in
// UTF-8 as a new note in `folder` named by noteFileName. None when nothing
// is left of the text or the file could not be made.
std::optional<QUrl> writeNote(const QString& text, const QUrl& folder,
                              const QDateTime& moment = QDateTime::currentDateTime());
// The same, throwing Error with why the note could not be made; none only
// when nothing is left of the text.
std::optional<QUrl> makeNote(const QString& text, const QUrl& folder,
                             const QDateTime& moment = QDateTime::currentDateTime());

} // namespace tarnwick::Clipboard
