#pragma once

#include "core/jobs/OperationProgress.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

#include <optional>

// The Compress command: packs the selected items into one new ZIP archive
// with the system's zip program.
namespace tarnwick::FileOps {

// Packs `items` into a ZIP archive in the folder `destination` and answers
// the archive's URL, or nothing when nothing was made. The archive is named
// after the single item without its extension ("Report.pdf" and the folder
// "Photos.2024" give "Report.zip" and "Photos.zip"), or "Archive.zip" for
// several, freed by the copy rule (duplicateURL): a name in use is never
// replaced, not even when it is taken while zip runs. Every item is packed
// at the top of the archive under its own name, a folder with everything in
// it; items from several folders, or whose names clash, are staged first
// (Archive::stage).
//
// Started on the main thread with nothing running on `progress`, which
// must outlive the task; it waits for the sizes, the staging and zip
// without blocking. While zip runs, `progress` shows "Compressing" and the
// archive's name, the bytes read out of the items' total and a fraction
// that stays at most 0.99 until zip has succeeded; the cancel flag stops
// zip. A failed, refused or cancelled run answers nothing and leaves no
// archive and no temporary folder behind; nothing is said to the user.
QCoro::Task<std::optional<QUrl>> compress(QList<QUrl> items, QUrl destination,
                                          OperationProgress& progress);

// The sum of FileCopier::itemSize over `urls`. Blocking: runs on a worker.
qint64 totalSize(const QList<QUrl>& urls);

} // namespace tarnwick::FileOps
