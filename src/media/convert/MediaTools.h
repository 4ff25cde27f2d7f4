#pragma once

#include "platform/process/ProcessRunner.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Finding the outside programs the media engines run (ffmpeg, yt-dlp). Reads
// the disk; any thread but the main one.
namespace tarnwick::MediaConvert {

// The folders an outside program is looked for in, in order: the
// application's own tool folder ("bin" in the application-data folder),
// /usr/local/bin, then each folder of PATH in its order (empty parts
// skipped). No shell is started.
QStringList toolFolders();

// The first file called `name` in `folders` that is an executable file
// (links followed); none when no folder holds one.
std::optional<QUrl> toolURL(const QString& name, const QStringList& folders = toolFolders());

// `path` as it stands in an argument the program reads as a file-name
// pattern (ffmpeg's numbered image files, Ghostscript's output file, where
// "%d" is a page number): every "%" doubled, so a folder called "50% off"
// or "100%d" is written into as it is named.
QString patternPath(const QString& path);

// The limits every run of the ffmpeg program takes: 8 GiB of address space,
// so a hostile file that makes it allocate without end ends the child.
ProcessRunner::ResourceLimits ffmpegLimits();

} // namespace tarnwick::MediaConvert
