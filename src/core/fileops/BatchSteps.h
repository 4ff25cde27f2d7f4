#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "core/jobs/OperationProgress.h"

#include <QString>
#include <QUrl>

// Small pieces the copy and move batch and its folder merges share. Main
// thread only.
namespace tarnwick::FileOps {

// Whether the job on `progress` was cancelled, by its user or through its
// cancel flag, which the copy engine obeys.
bool isCancelled(const OperationProgress& progress);

// The clash between `src` and `dst` on this computer: no server, nothing to
// resume, sizes and dates read by whoever shows it.
ConflictQuestion localConflict(const QUrl& src, const QUrl& dst, bool isFolder);

// Shows the item about to be handled: no detail line yet, the fraction of
// `done` bytes out of `total` (at least 1), its name and counter text. Each
// field is written only when it changes.
void showItem(OperationProgress& progress, qint64 done, qint64 total, const QString& name,
              const QString& counter);
} // namespace tarnwick::FileOps
