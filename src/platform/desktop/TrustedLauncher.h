#pragma once

#include <QString>

// Which application files a click may start. A desktop entry's Exec line
// runs whatever it says, and one saved from the web lands in Downloads, so
// only the desktop's own trust rule lets an entry run: it lies in an
// applications folder of the XDG data folders ($XDG_DATA_HOME/applications
// and each $XDG_DATA_DIRS entry's applications, subfolders included), or it
// is an executable regular file owned by the user. An AppImage runs only
// when it is an executable regular file.
//
// Contract: reads the file's status (following a final link) and resolves
// the folders it lies in; nothing else touches the disk. Anything that
// cannot be read is not trusted. Any thread.
namespace tarnwick::TrustedLauncher {

enum class Kind { desktopEntry, appImage, other };

// The kind of application file by its name's extension, in any case.
Kind kind(const QString& path);

// Whether `path` may be started; always false for Kind::other.
bool mayStart(const QString& path);

} // namespace tarnwick::TrustedLauncher
