#pragma once

#include <QByteArray>
#include <QString>

namespace tarnwick::LogFile {

// Appends the bytes to a log file of the program's own, making the file
// (and its folder) when it does not exist yet. An existing file is only
// ever appended to: when it cannot be opened it is not replaced.
void append(const QString& path, const QByteArray& bytes);

// From now on the messages of the logging category are also written, one
// line each with the time and level, to the file (made on first use). The
// writing happens on the work pool in the order the messages came, so a
// message logged on the main thread never waits on the disk; messages still
// reach wherever Qt sent them before. Installing a category again moves it
// to the new file.
void copyCategory(const QByteArray& category, const QString& path);

// Blocks until every line handed over so far is written (tests, and the
// end of a session).
void flush();

} // namespace tarnwick::LogFile
