#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

namespace tarnwick {

// What the path bar shows of a location, read where the disk may be asked
// (which component is a saved-server file, which an archive file): the
// crumbs' titles, which of them is the tab's own folder, and which are
// archives or lie inside one.
struct CrumbFacts {
    QUrl location;      // the location the crumbs run to (the trail, else the folder)
    QUrl folder;        // the tab's folder
    QStringList titles; // index 0 the root, then each folder below it
    qsizetype current = 0;
    bool onServer = false;
    // Per crumb: it is an archive file (its name is an archive's), and it
    // is an archive or lies inside one (drops there are refused).
    QList<bool> archives;
    QList<bool> insideArchive;

    bool operator==(const CrumbFacts&) const = default;

    // The facts of `location` for a tab at `folder`. Asks the disk; any
    // thread, never the main one.
    static CrumbFacts read(const QUrl& location, const QUrl& folder);
};

} // namespace tarnwick
