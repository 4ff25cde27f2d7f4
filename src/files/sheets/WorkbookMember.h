#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// One member of a workbook package, taken out of the zip archive in-process
// by its exact name (no pattern, no option). Blocking; any thread.
namespace tarnwick::SpreadsheetConvert {

// What one member may unpack to; a longer member is cut there and counts
// as damaged, so its reader keeps what it read before the cut.
inline constexpr qint64 kMemberLimit = 256ll << 20;

// The unpacked bytes of the member `name` of the archive at `archive`, or
// none when the file is no regular file or no zip archive, holds no member
// of that name, or the member is empty or cannot be unpacked from its
// start. A member damaged further on gives what came before the damage.
std::optional<QByteArray> member(const QString& name, const QUrl& archive, qint64 limit = kMemberLimit);

} // namespace tarnwick::SpreadsheetConvert
