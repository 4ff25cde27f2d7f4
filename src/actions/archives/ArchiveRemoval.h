#pragma once

#include <QList>
#include <QStringList>
#include <QUrl>

// Which members leave which ZIP archive when entries were moved out of
// browsed archives. Only ZIP archives can be changed in place, so entries
// of other kinds are left where they are. Reads the disk (to find the
// archive on each path); any thread.
namespace tarnwick::ArchiveBrowser {

// The paths to take out of one archive, in the order they were given.
struct Removal {
    QUrl archive;
    QStringList paths;

    friend bool operator==(const Removal&, const Removal&) = default;
};

// One removal per ZIP archive (extension "zip" in any case), in the order
// the archives first appear among `urls`. URLs that name no entry (no
// archive on the path, or the archive itself) and entries of other archive
// kinds are left out without a word.
QList<Removal> removalPlan(const QList<QUrl>& urls);

} // namespace tarnwick::ArchiveBrowser
