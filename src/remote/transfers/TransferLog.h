#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The direct-transfer log: the engine records its steps here, the last 400
// lines stay in memory for the sheet's "Copy Diagnostics", and every line
// also goes to the log file once the launch sequence has named it.
//
// Contract: process-wide, made on first use, any thread. One lock covers
// the list and the file, so lines reach both in the same order and a reader
// never sees a half-trimmed list.
namespace tarnwick {

inline constexpr qsizetype kTransferLogLines = 400;

// Records one line: the seconds since 1970 modulo 100000 with three
// decimals, a space and `message`. Appends it to the list (dropping the
// oldest beyond 400) and, when a file is set, a UTF-8 line to the file; a
// file that does not exist is made with its folders. A file that exists but
// cannot be opened is left as it is, as are all other failures of the file.
// Never fails.
void transferLog(const QString& message);

// The lines in memory, oldest first.
QStringList transferLogLines();

// The file every later line is appended to; none writes only the list.
void setTransferLogFile(const std::optional<QString>& path);

// The log's place in the program's logs folder.
QString transferLogFileInLogs();

} // namespace tarnwick
