#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The two ways the archive operations run an outside archiver, thin calls of
// ProcessRunner::run: standard input is the null device and both outputs are
// collected whole, however much the tool writes. Both block the calling
// thread until the tool has exited, so they run off the main thread.
namespace tarnwick::Archive {

// Runs the tool at the absolute path `tool` with `arguments` (no shell), in
// `directory` when given. Returns its standard output as text (invalid UTF-8
// repaired, not trimmed). Throws ArchiveError::toolFailed when it cannot be
// started (the launch failure's sentence) or exits with a non-zero status:
// its trimmed standard error, or "<tool name> failed" when it wrote none.
QString run(const QString& tool, const QStringList& arguments,
            const std::optional<QString>& directory = std::nullopt);

// Runs the system's tar (/usr/bin/bsdtar) like `run`, with no working folder
// (arguments carry their own -C), PATH set to ToolFolders::searchPath(),
// so compressors in the search folders are found, and LC_ALL=C.UTF-8, so
// names recorded as UTF-8 can be read.
// A silent failure reads "tar exited with code N".
QString tar(const QStringList& arguments);

} // namespace tarnwick::Archive
