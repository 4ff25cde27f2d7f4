#pragma once

#include <QString>
#include <QUrl>

namespace tarnwick {

// The message of a failed file as a problem list shows it, without the
// file's name in front: when `url`'s last path component is not empty and
// `message` starts with it and a colon, what follows is trimmed of spaces
// and tabs and, if anything remains, returned with its first character in
// upper case ("clip.mov: permission denied" → "Permission denied"); a
// folder's URL may end in "/". Every other message comes back unchanged.
// Never fails.
QString problemText(const QString& message, const QUrl& url);

// The text of a file the byte comparisons could not open or read: its last
// path component in curly quotes, ": " and the system's text for `error`
// ("“report.pdf”: Permission denied").
QString namedProblem(const QUrl& url, int error);

} // namespace tarnwick
