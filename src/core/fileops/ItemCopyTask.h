#pragma once

#include "core/jobs/CancelFlag.h"
#include "core/jobs/OperationProgress.h"
#include "core/jobs/ProgressThrottle.h"
#include "platform/files/EntryIdentity.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// The pieces the copy and move batch and the folder merge hand each single
// item to: the verified copy or move of the item with its outcome for the
// user and the progress report on the main thread.
namespace tarnwick::FileOps {

// How copying one item for the batch ended.
struct CopyOutcome {
    enum class Ending {
        arrived,   // the item is at its target and checked
        failed,    // it did not arrive; what the copy had begun is gone
        cancelled, // the user stopped it before it arrived; nothing of it is left
    };

    Ending ending = Ending::arrived;
    // The sentence for the user; none after success or a cancel, so the
    // caller asks nothing then. An item that arrived has one when a move
    // could not delete all of its original.
    std::optional<QString> message{};
    // A move made and checked its copy but left the original whole.
    bool sourceStays = false;
    // What the copy put at the target, by identity: only that may be taken
    // back or cleared away, never an item someone else put there since.
    std::optional<EntryIdentity> made{};

    bool operator==(const CopyOutcome&) const = default;
};

// Moves, or copies sharing blocks where the volume can (once more without
// when that is refused with EACCES), the item at `source` to `target`,
// where nothing may be yet. Byte counts go to `throttle`; `cancel` is asked
// between chunks. Blocking: runs on a worker thread.
CopyOutcome copyOne(const QUrl& source, const QUrl& target, bool move, ProgressThrottle& throttle,
                    const CancelFlag& cancel);

// The same work for the folder merge, where a move whose original stays
// whole counts as a failure (its checked copy is still `made`).
CopyOutcome copyStep(const QUrl& source, const QUrl& target, bool move,
                                ProgressThrottle& throttle, const CancelFlag& cancel);

// Where one item's copy stands within its operation, for showProgress.
// `progress` must be given and outlive the copy.
struct ItemReport {
    OperationProgress* progress = nullptr;
    qint64 before = 0; // bytes done before this item
    qint64 total = 1;  // the operation's byte count, at least 1
    std::chrono::steady_clock::time_point start{};
    QString name{};
    QString counter{};
};

// Shows the running item in its progress object (main thread): the detail
// line for the bytes before it plus `done` out of the total since the start,
// the fraction, the item's name and its counter text.
void showProgress(const ItemReport& report, qint64 done);

// copyOne and copyStep on a worker thread, cancelled through the progress
// object's cancel flag. Their byte counts pass a ProgressThrottle made for
// the item and reach showProgress through calls queued on the main thread,
// so the copy never waits for it. Started on the main thread, they resume
// there with the outcome once every report made before it has been shown.
QCoro::Task<CopyOutcome> copyOneInBackground(QUrl source, QUrl target, bool move, ItemReport report);
QCoro::Task<CopyOutcome> copyStepInBackground(QUrl source, QUrl target, bool move, ItemReport report);

} // namespace tarnwick::FileOps
