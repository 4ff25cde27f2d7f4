#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>

#include <optional>

// Reading a file through QFile when all there is of its path is the bytes
// (NativePath.h): QFile's own constructor takes a path as text and turns it
// into bytes through UTF-8, which leads to no file for a name that is not.
namespace tarnwick {

// Opens `file` (not open yet) for reading the file at native `path`,
// following a final link; the descriptor closes with `file`. Only a regular
// file is opened: a folder, a named pipe, a device or a socket is refused
// (EINVAL) without waiting and without a byte read. False with errno set
// when it cannot be opened.
bool openForReading(QFile& file, const QByteArray& path);

// How opening a file for its content went.
enum class ContentOpen { opened, notRegular, failed };

// Opens `file` (not open yet) for reading the file at native `path`, or at
// the end of a final link, only when that is a regular file: a folder, a
// named pipe, a device or a socket, or a link to one, is `notRegular` and is
// never read, as a pipe would wait for a writer for ever and a device may
// never end. The open never waits and the descriptor's own status decides
// before a byte is read, so an entry swapped for a pipe in between is
// refused too. `failed` with errno set when nothing could be opened there (a
// link that leads nowhere too). The descriptor closes with `file`.
ContentOpen openRegularFile(QFile& file, const QByteArray& path);

// The whole content of `file` (open for reading) as one view: the file
// mapped where its file system allows, else read into `copy`. The view lives
// as long as `file` stays open and `copy` is kept; none when the read comes
// up short.
std::optional<QByteArrayView> mappedContent(QFile& file, QByteArray& copy);

} // namespace tarnwick
