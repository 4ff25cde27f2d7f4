#pragma once

#include <QByteArray>
#include <QFile>

// Reading a file through QFile when all there is of its path is the bytes
// (NativePath.h): QFile's own constructor takes a path as text and turns it
// into bytes through UTF-8, which leads to no file for a name that is not.
namespace tarnwick {

// Opens `file` (not open yet) for reading the file at native `path`,
// following a final link; the descriptor closes with `file`. False with
// errno set when it cannot be opened.
bool openForReading(QFile& file, const QByteArray& path);

} // namespace tarnwick
