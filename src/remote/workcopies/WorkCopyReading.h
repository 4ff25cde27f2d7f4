#pragma once

#include "remote/workcopies/WorkCopy.h"

#include <QStringList>
#include <QUrl>

namespace tarnwick {

// One look at a folder of a work copy: its snapshot, and the folders whose
// entries could not be listed, about which the snapshot knows nothing. The
// change detection and the synchronisation work from it, so that a folder
// they cannot read never passes for one whose files were deleted.
struct WorkCopyReading {
    WorkCopy::Snapshot items;
    // Relative paths of the folders that could not be listed; the empty
    // path when it is the root (also when the root is missing).
    QStringList unreadable;

    static WorkCopyReading of(const QUrl& folder);

    bool rootUnreadable() const;
    // Whether `path` lies in (or is) a folder that could not be listed.
    bool unreadableAt(const QString& path) const;

    // The rules of WorkCopy::changes over two readings taken now.
    static WorkCopy::Changes changes(const WorkCopy& copy, const WorkCopyReading& local,
                                     const WorkCopyReading& cloud);
};

} // namespace tarnwick
