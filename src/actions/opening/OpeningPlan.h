#pragma once

#include "actions/archives/ArchiveEngines.h"
#include "core/files/FileItem.h"

#include <QList>
#include <QString>
#include <QUrl>

// What Open, Return and a double-click do with the chosen rows: which are
// folders to enter (plain folders, packages while their contents are
// shown, archives while archives are browsed) and which are files to open,
// and where one chosen file goes. The application state carries the plan
// out; these calls only decide. Any thread; the folder tests look at the
// disk and, for archives, at the archive's listing.
namespace tarnwick::Opening {

struct Plan {
    QList<FileItem> folders;  // in display order
    QList<FileItem> files;    // in display order
    // One picture and nothing else: it goes to its default application, or
    // to the quick look when none is set.
    bool singleImage() const;
};

// Sorts the rows by the first rule that applies. `browseArchives` is the
// setting and the tab's place together: a tab inside an archive opens an
// archive inside it as a file. An archive that only a missing engine reads
// is entered all the same; listing it then fails in the tab, which says so.
Plan sort(const QList<FileItem>& chosen, bool showPackageContents, bool browseArchives,
          const ArchiveEngines::Locate& locate = ArchiveEngines::find);

// Where one file goes when it is the only one opened.
enum class Target {
    sequencePlayer,  // EXR, SXR, DPX and CIN by extension, before the image test
    picture,
    workspace,
};
Target target(const QList<QUrl>& files, bool singleImage);

// Whether the URL names a folder to enter: a folder entry of a browsed
// archive, a folder behind a saved server, or a local folder (links
// resolved) that is not a package.
bool isFolderURL(const QUrl& url);
// isFolderURL, or, while package contents are shown, a local folder
// outside archives and servers (the URL's own entry, not what it links to).
bool canEnter(const QUrl& url, bool showPackageContents);

} // namespace tarnwick::Opening
