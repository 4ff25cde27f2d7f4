#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

// Reading what rclone prints: the progress of its statistics lines, the
// link it made, the local sign-in address of a browser sign-in and the
// telling line of a failed run. Pure; any thread.
namespace tarnwick::Rclone {

// The fraction of a statistics line ("12 MiB / 45 MiB, 27%, …" gives 0.27):
// only a line with "/" and a percentage counts.
std::optional<double> progress(const QString& line);
// The last line of `output` that starts with "https://" or "http://",
// trimmed of spaces and tabs.
std::optional<QString> shareLink(const QString& output);

// The first http://127.0.0.1:<port>/auth?state=… address in `line`; none
// when there is none (an https or another host does not count).
std::optional<QUrl> signInURL(const QString& line);
// Calls `found` with the sign-in address of `line` when it has one.
void withSignInURL(const QString& line, const std::function<void(const QUrl&)>& found);

// The line that says why a run failed: progress lines dropped, the last
// line holding "ERROR", "Failed" or "error", else the last line, without
// its date, time and level; "rclone failed" when nothing is left.
QString errorText(const QStringList& lines);

} // namespace tarnwick::Rclone
