#pragma once

#include "core/files/FileItem.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

namespace tarnwick {

// A folder listing with every dense run of numbered image frames (same
// folder, prefix, padding and extension, the extension without regard to
// case) folded into one summary row: "shot_[0001-0240].exr", kind "Image
// Sequence", the members' summed size and newest date, and the frame count
// and missing count in `sequence`. The row keeps the first frame's URL and
// stands where that frame stood. Runs of fewer than 3 frames stay, and so
// do runs of fewer than 50 whose missing frames outnumber their members ten
// times over. Pure; linear in the listing plus the sorting of each run.
struct CollapsedSequences {
    QList<FileItem> rows;                  // the listing as it is to be shown
    QHash<QUrl, QList<QUrl>> frames;       // summary row → its frames, in frame order
    QHash<QUrl, QUrl> owner;               // every folded frame → its summary row

    explicit CollapsedSequences(const QList<FileItem>& items);

    // Lower-case extensions whose numbered files are collapsed.
    static const QSet<QString>& sequenceExtensions();
};

} // namespace tarnwick
