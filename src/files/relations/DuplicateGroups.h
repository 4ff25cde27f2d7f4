#pragma once

#include "platform/files/PlaceholderTest.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

// Which of a set of files are byte-for-byte copies of one another: the
// compact search the agent's related steps ask, separate from the
// duplicates view's finder. Blocks its thread while it reads.
namespace tarnwick::Relations {

// The groups of identical files among `urls`, each of two or more files
// led by the one meant to stay (keeperOrder), groups ordered by their
// keeper's path. Only files of a size some other file shares are read, each
// once in 4 MiB reads into SHA-256; left out, never grouped: an entry whose
// own status cannot be read or whose size is 0 (a link counts by its own
// size, a pipe or device has none), a cloud-only file (`dataless`), and one
// that is no regular file when opened, cannot be opened or fails a read.
// `progress` receives "Comparing n of M…" on this thread before each file
// read. Never fails.
QList<QList<QUrl>> duplicateGroups(const QList<QUrl>& urls, const std::function<void(const QString&)>& progress,
                                   const PlaceholderTest& dataless = {});

} // namespace tarnwick::Relations
