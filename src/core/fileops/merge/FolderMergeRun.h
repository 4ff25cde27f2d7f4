#pragma once

#include "core/fileops/BatchProgress.h"
#include "core/fileops/ConflictQuestion.h"
#include "core/fileops/ItemReplacement.h"
#include "core/fileops/Prompter.h"
#include "core/fileops/merge/FolderMerge.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::FileOps {

// The parts of the copy and move batch a folder merge works with. Each must
// outlive the merge.
struct MergeInBatch {
    // How far the batch is when the merge starts; the merge shows its steps
    // from there.
    const BatchProgress& progress;
    // Asks about clashes and whether to go on after a failure.
    Prompter& prompter;
    // The standing answer for file clashes inside the batch's merges.
    std::optional<ConflictChoice>& answer;
    // What arrived, what it replaced and what could not be put back.
    BatchRecord& record;
};

// Merges the folder `source` into the existing real folder `target` for the
// copy and move batch, which calls it when a folder clash is answered
// merge, update or ask each (`mode`). The plan (FolderMerge::collect) is
// made on a worker thread; then its folders are created and its steps
// copied or moved one at a time on a worker, while this coroutine waits on
// the main thread and shows each step in the batch's progress.
//
// In mode askEach every clash is asked (FileOps::askConflict) unless the
// batch's answer already holds an answer for all; an answer for all is
// stored there for the rest of the batch. A replaced item is moved out of
// the way and put back when its step fails (ItemReplacement.h); steps that
// arrive, what they replaced and what could not be put back go to the
// batch's record. A failed step, or an item in the way that cannot be moved,
// asks whether to go on. After a move that was not cancelled, the emptied
// source folders are removed.
//
// Answers false when the user chose to stop, true otherwise (also when
// the job was cancelled: the batch ends through its own check).
QCoro::Task<bool> mergeFolder(QUrl source, QUrl target, FolderMerge::Mode mode, bool move, MergeInBatch batch);

} // namespace tarnwick::FileOps
