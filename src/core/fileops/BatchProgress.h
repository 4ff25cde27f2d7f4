#pragma once

#include "core/fileops/ItemCopyTask.h"
#include "core/jobs/OperationProgress.h"

#include <QString>

#include <chrono>

namespace tarnwick::FileOps {

// How far one copy or move batch is, shown in its OperationProgress on the
// main thread: the bytes done out of the batch's total since it started, and
// the counter of the item in hand ("3 of 12"). A folder merge goes on from a
// copy of it, counting its own steps, while the batch adds the folder's size
// once the merge is over. The OperationProgress must outlive it.
class BatchProgress {
public:
    explicit BatchProgress(OperationProgress& progress) : progress_(&progress) {}

    OperationProgress& operation() const { return *progress_; }

    // Starts the clock for a batch of `total` bytes; fewer than 2 count as 1,
    // so the fraction stays defined.
    void start(qint64 total);
    void setCounter(const QString& counter) { counter_ = counter; }
    void add(qint64 bytes) { done_ += bytes; }

    // Shows the item about to be handled: no detail line yet, the fraction
    // done, its name and the counter. Each field is written only when it
    // changes.
    void showItem(const QString& name) const;

    // Where the copy of the item `name` starts, for copyOneInBackground and
    // copyStepInBackground.
    ItemReport report(const QString& name) const;

private:
    OperationProgress* progress_;
    qint64 done_ = 0;
    qint64 total_ = 1;
    std::chrono::steady_clock::time_point start_{};
    QString counter_{};
};

} // namespace tarnwick::FileOps
