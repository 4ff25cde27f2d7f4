#pragma once

#include <QByteArray>

// Whether the user may use an item in a given way, asked of the system
// itself (access(2)), so that access lists and read-only volumes count, not
// just the mode bits. Consults the installed FileSystemFaults (call
// `access`), since root is refused nothing. No state; any thread.
namespace tarnwick {

// Whether what `path` leads to may be used as `mode` asks (R_OK, W_OK, X_OK,
// combined), judged with the effective ids: 0, or the error number of the
// refusal (EACCES, EROFS, ENOENT, ...).
int accessError(const QByteArray& path, int mode);

} // namespace tarnwick
