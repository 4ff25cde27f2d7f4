#pragma once

#include "core/jobs/OperationProgress.h"
#include "platform/Error.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QUrl>

#include <optional>

// The Compress command: packs the selected items into one new ZIP archive
// with the system's zip program.
namespace tarnwick::FileOps {

// An archive could not be made; the sentence names it and says why.
class CompressError : public Error {
public:
    using Error::Error;
};

// Packs `items` into a ZIP archive in the folder `destination` and answers
// the archive's URL, or nothing when nothing was made. The archive is named
// after the single item without its extension ("Report.pdf" and the folder
// "Photos.2024" give "Report.zip" and "Photos.zip"), or "Archive.zip" for
// several, freed by the copy rule (duplicateURL): a name in use is never
// replaced, not even when it is taken while zip runs. Every item is packed
// at the top of the archive under its own name, a folder with everything in
// it; items from several folders, or whose names clash, are staged first
// (Archive::stage). Symbolic links are packed as links, so a relative one
// means the same inside the archive wherever the items came from.
//
// Every item must reach the archive: zip is told to fail rather than pass
// over an item it cannot read, any warning of zip's counts as a failure, and
// the finished archive's members are checked against the items before it
// takes its name.
//
// Started on the main thread with nothing running on `progress`, which
// must outlive the task; it waits for the sizes, the staging and zip
// without blocking. While zip runs, `progress` shows "Compressing" and the
// archive's name, the bytes read out of the items' total and a fraction
// that stays at most 0.99 until zip has succeeded; the cancel flag stops
// zip. An empty list answers nothing at once, and so does a cancelled run.
// A failed or refused run throws CompressError. Neither leaves an archive
// or a temporary folder behind.
QCoro::Task<std::optional<QUrl>> compress(QList<QUrl> items, QUrl destination,
                                          OperationProgress& progress);

// The sum of FileCopier::itemSize over `urls`. Blocking: runs on a worker.
qint64 totalSize(const QList<QUrl>& urls);

} // namespace tarnwick::FileOps
