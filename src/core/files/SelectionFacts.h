#pragma once

#include "core/files/FileItem.h"
#include "core/files/FileStatus.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>
#include <sys/types.h>

// What the info panel shows of selected files beyond their listing: their
// tags, and for one file its owner and permissions. Read off the main thread
// once per selection, so a paint never touches the disk. Any thread.
namespace tarnwick {

// Which file a path named when it was read; an edit acts only on files that
// are still that one (a file replaced under the same name is left alone).
// The birth time tells a new file from an old one whose inode number it
// took over; it is 0 where the file system keeps none.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 birthSeconds = 0;
    quint32 birthNanoseconds = 0;

    static std::optional<FileIdentity> of(const QByteArray& nativePath);
    bool operator==(const FileIdentity&) const = default;
};

struct SelectionFacts {
    QStringList paths;
    QList<std::optional<FileIdentity>> identities; // one per path; none when it was gone
    QStringList allTags;    // every tag any file carries, once each, sorted
    QSet<QString> commonTags; // the tags every file carries; empty for no files
    std::optional<FileStatus> status; // for exactly one file

    static SelectionFacts read(const QList<FileItem>& items);

    // The paths that still name the file they named when read, in order.
    QStringList unchangedPaths() const;
};

} // namespace tarnwick
