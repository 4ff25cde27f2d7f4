#pragma once

#include "core/files/FileItem.h"
#include "core/files/FileStatus.h"

#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>
#include <sys/types.h>
#include <vector>

// What the info panel shows of selected files beyond their listing: their
// tags, the comment they share, and for one file its owner and permissions.
// Read off the main thread once per selection, so a paint never touches the
// disk and the main thread never looks at every item of a big selection.
// Any thread.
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
    QString comment; // the comment every file carries; empty when two differ
    std::optional<FileStatus> status; // for exactly one file

    // The facts of these items, in their order. They are pointed at rather
    // than copied: a worker reads a big selection over the rows it shares
    // with the tab, and the main thread copies none of its items.
    static SelectionFacts read(const std::vector<const FileItem*>& items);

    // The paths that still name the file they named when read, in order.
    QStringList unchangedPaths() const;
};

} // namespace tarnwick
