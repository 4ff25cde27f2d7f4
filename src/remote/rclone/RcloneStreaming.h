#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// A long rclone run whose output matters while it runs (a sign-in prints
// its address, an upload its progress).
//
// Contract:
// - Standard output and standard error come through one pipe, in the order
//   rclone writes them, as lines: a line feed, a carriage return or both
//   end a line; empty lines are dropped; a line split across reads is
//   delivered whole; invalid UTF-8 becomes U+FFFD.
// - `onLine` gets every ended line as it comes, on the running thread; the
//   last 40 lines come back with the status, an unended last line among
//   them (it is not passed to `onLine`).
// - A true `isCancelled` or the time limit ends rclone (SIGTERM, then
//   SIGKILL); the run still returns its status and lines, and the caller
//   tells a cancel by its own flag.
// - Blocking, never on the main thread; the only failure thrown is the
//   runner's LaunchError.
namespace tarnwick::Rclone {

struct Streamed {
    qint32 status = 0;
    QStringList lines;
};

struct Streaming {
    std::optional<std::chrono::milliseconds> timeout{};
    std::function<bool()> isCancelled{};
    std::function<void(const QString& line)> onLine{};
};

inline constexpr qsizetype kKeptLines = 40;

Streamed runStreaming(const QUrl& tool, const QStringList& arguments, const Streaming& streaming);

} // namespace tarnwick::Rclone
