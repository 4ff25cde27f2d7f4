#pragma once

#include "files/compare/CompareEntry.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace tarnwick {

// A finished comparison of two folders, kept for planning their
// synchronisation.
struct ComparedPair {
    QUrl left;                   // the roots as given
    QUrl right;
    QList<CompareEntry> entries; // as FolderCompare::compare returned them
    // The folders (relative paths, as either side spells them; the empty
    // path for a root) whose entries an inventory could not list: what is
    // below them was not seen, so it must not count as missing.
    QStringList unreadable;

    // Whether the comparison belongs to these two folders: their
    // standardized paths are those of `left` and `right`, exactly.
    bool matches(const QUrl& leftFolder, const QUrl& rightFolder) const;
};

} // namespace tarnwick
