#pragma once

#include "core/files/FileItem.h"
#include "files/rename/RenameRule.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <utility>

// Planning a batch rename: the final name of every item under a rule,
// numbered per folder, with collisions resolved against the names already
// in each folder. Nothing here changes a file; planning only lists folders.
// Main thread (the folders are read synchronously).
namespace tarnwick {

// One item and the name it is to have (its own name when it keeps it).
using PlannedRename = std::pair<FileItem, QString>;

// The plan, one pair per item in the input order. Numbers restart in each
// folder; a name is taken when another entry of the folder holds it in any
// letter case, unless that entry is itself in the batch, or when an earlier
// item of the batch got it. Taken names get " 2", " 3" ... before the
// extension.
QList<PlannedRename> planRenames(const QList<FileItem>& items, const RenameRule& rule);

// `name` when its folded form is not in `taken`, else the first of
// "stem 2.ext", "stem 3.ext" ... that is not; the answer's folded form is
// added to `taken`. Folded: canonically composed and lower-cased.
QString uniqueName(const QString& name, QSet<QString>& taken);
// The form of a name that uniqueName's set holds.
QString foldedForCollision(const QString& name);

// The files and packages directly inside the folder, hidden ones left out,
// in the desktop's name order; empty when it cannot be listed.
QList<FileItem> filesInFolder(const QUrl& folder);
// filesInFolder of each folder, one after the other.
QList<FileItem> filesInFolders(const QList<QUrl>& folders);

} // namespace tarnwick
