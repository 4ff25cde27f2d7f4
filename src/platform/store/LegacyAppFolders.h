#pragma once

#include <QString>
#include <QStringList>

// Earlier releases kept their data and caches in folders named "Velloran"
// and then "Moorcrest" beside today's "Tarnwick". At every launch, before
// anything opens a file in the product folders, start-up moves what is left
// in them over.
//
// Contract:
// - Paths are path text (platform/files/NativePath.h).
// - Nothing is reported and nothing throws: a step that fails leaves the
//   folders as they are, and the next launch tries again. A finished
//   migration changes nothing when run again.
// - Nothing in the product folder is ever overwritten.
// - Main thread, before the application state exists.
namespace tarnwick::LegacyAppFolders {

// For each base folder in order (the data home, then the cache home), with
// P = base/"Tarnwick", V = base/"Velloran" and M = base/"Moorcrest":
// 1. P holding nothing but ".DS_Store" files and empty folders is deleted
//    when V or M is there as a real folder.
// 2. V, then M, each skipped when missing or a link, is moved to P whole
//    when P is not there, else merged into P; V first gets the empty marker
//    ".from-Velloran".
// 3. V, when gone, becomes a link to "Tarnwick" if P came from it (the
//    marker was written now or is in P). M never gets a link.
void migrate(const QStringList& bases);

// Whether `path` is a folder holding only ".DS_Store" files and folders
// (not links) that are themselves effectively empty; false when it is no
// folder or cannot be listed.
bool isEffectivelyEmptyFolder(const QString& path);

// Moves each entry of `legacy` into `product` whose name is free there
// (nothing, not even a dangling link, holds it); folders in both are merged
// the same way; a clashing ".DS_Store" or ".from-Velloran" is deleted from
// `legacy`; any other clash stays in `legacy`. `legacy` is deleted when it
// ends up empty.
void mergeLegacyFolder(const QString& legacy, const QString& product);

// Whether the entry itself (not followed) is a symbolic link; false when
// there is none.
bool isSymbolicLink(const QString& path);

} // namespace tarnwick::LegacyAppFolders
