#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "core/fileops/ItemReplacement.h"
#include "core/fileops/merge/FolderMerge.h"
#include "core/jobs/OperationProgress.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

namespace tarnwick::FileOps {

// Merges the folder `source` into the existing real folder `target` for the
// copy and move batch, which calls it when a folder clash is answered
// merge, update or ask each (`mode`). The plan (FolderMerge::collect) is
// made on a worker thread; then its folders are created and its steps
// copied or moved one at a time on a worker, while this coroutine waits on
// the main thread and shows each step in `progress`: bytes from `before`
// out of the batch's `total` since `start`, with the batch's `counter`.
//
// In mode askEach every clash is asked (FileOps::askConflict) unless
// `answer` already holds an answer for all; an answer for all is stored
// there for the rest of the batch. A replaced item is moved out of the way
// and put back when its step fails (ItemReplacement.h); steps that arrive,
// what they replaced and what could not be put back go to `record`. A
// failed step, or an item in the way that cannot be moved, asks whether to
// go on. After a move that was not cancelled, the emptied source folders
// are removed.
//
// Answers false when the user chose to stop, true otherwise (also when
// the job was cancelled: the batch ends through its own check). The
// references must outlive the coroutine.
QCoro::Task<bool> mergeFolder(QUrl source, QUrl target, FolderMerge::Mode mode, bool move,
                              OperationProgress& progress, qint64 before, qint64 total,
                              std::chrono::steady_clock::time_point start, QString counter,
                              std::optional<ConflictChoice>& answer, BatchRecord& record);

} // namespace tarnwick::FileOps
