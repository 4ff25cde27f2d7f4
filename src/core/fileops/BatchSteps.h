#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "core/fileops/Prompter.h"
#include "core/jobs/OperationProgress.h"

#include <QCoro/QCoroTask>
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

// Asks `prompter` whether the operation goes on after the failure told in
// `text`.
QCoro::Task<bool> askToContinue(Prompter& prompter, QString text);

} // namespace tarnwick::FileOps
