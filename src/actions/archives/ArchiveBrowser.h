#pragma once

#include "actions/archives/ArchiveEngines.h"
#include "core/files/ArchiveEntry.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FileItem.h"
#include "core/listing/FolderSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// An archive shown as a folder: its listing as a tree, kept in a
// process-wide cache per archive path and modification time, so walking
// through an unchanged archive lists it once. Reads only. Any thread; what
// lists an archive blocks while the archive is read.
namespace tarnwick::ArchiveBrowser {

// The tree of one archive. `entries` holds every member under its path
// without leading "./", and every folder the paths imply; `children` the
// full paths of each folder's direct children ("" for the root) in the
// order first met, each once.
struct Listing {
    QHash<QString, Archive::Entry> entries;
    QHash<QString, QStringList> children;
};

// The tree of `members`: a file member replaces what is at its path, a
// folder member nothing; "." and empty paths are left out.
Listing buildListing(const QList<Archive::Entry>& members);

// The archive's tree, from the cache when the archive is the same version
// (ArchiveVersion.h) as when it was listed; a new listing replaces every
// older one of that path. The listing's failures pass through and nothing
// is cached.
Listing listing(const QUrl& archive,
                const ArchiveEngines::Locate& locate = ArchiveEngines::find);

// The entry at `path`; the empty path is the root folder.
std::optional<Archive::Entry> entry(const QString& path, const Listing& listing);
// The entries of a folder's children, in order.
QList<Archive::Entry> childEntries(const QString& folder, const Listing& listing);
// What a folder's files weigh, subfolders included.
qint64 folderSize(const QString& folder, const Listing& listing);

// The items of the folder `url` names inside an archive; empty when it lies
// in none. Throws the listing's failure, or ArchiveError::notReadable naming
// the URL's last component when the path names no folder of the archive.
QList<FileItem> items(const QUrl& url);

// Whether the URL lies inside an archive (the archive itself does not).
bool isInsideArchive(const QUrl& url);
// Whether the URL is an archive or a folder inside one; false on failure.
bool isDirectory(const QUrl& url);

// The folder source whose folders inside archives are listed with `items`.
class FolderSourceWithArchives : public FolderSource {
public:
    FolderListing list(const QUrl& folder, FolderPlace place) const override;
};

} // namespace tarnwick::ArchiveBrowser
