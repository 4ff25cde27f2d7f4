#pragma once

#include "core/fileops/ItemCopyTask.h"
#include "core/fileops/ItemReplacement.h"
#include "core/jobs/CancelFlag.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <deque>
#include <memory>

// Copies of small items for the copy and move batch: several at a time, on
// workers of their own, while the batch goes on deciding the next items.
// Each goes to its final target, verified as copyOne copies, and is settled
// there (settle, with nothing displaced). The batch takes them back in the
// order it started them, so that its progress, its prompts and its journal
// keep the order of the items. Main thread only; the copies run on the
// workers and obey the batch's cancel flag.
namespace tarnwick::FileOps {

class SmallCopies {
public:
    // Files and links below this size are small.
    static constexpr qint64 kSmallItem = qint64(1) << 20;
    static constexpr int kWorkers = 6;

    // A copy that is over, with the number the batch gave its item.
    struct Ended {
        qsizetype item = 0;
        QUrl source{};
        QUrl target{};
        // False when it was held back and never begun: nothing was done.
        bool begun = false;
        CopyOutcome outcome{};
        Settlement settlement{};
    };

    explicit SmallCopies(std::shared_ptr<CancelFlag> cancel, int workers = kWorkers);
    SmallCopies(const SmallCopies&) = delete;
    SmallCopies& operator=(const SmallCopies&) = delete;
    // Holds back what has not begun and waits for the rest.
    ~SmallCopies();

    bool isEmpty() const { return inHand_.empty(); }
    // Every worker has its next copy waiting.
    bool isFull() const;
    // Whether a copy in hand goes to the place of `target` (pathKey).
    bool headsFor(const QUrl& target) const;

    // Starts the copy of `source` (the batch's item number `item`) to
    // `target`, where nothing may be yet and no copy in hand goes.
    void start(qsizetype item, const QUrl& source, const QUrl& target);

    // The first copy in hand, once it is over. A copy held back and resumed
    // since begins now.
    QCoro::Task<Ended> next();

    // After a failure: the copies not begun yet wait; those begun run to
    // their end, so that the workers stop at their next file boundary.
    void hold();
    // The batch goes on: what was held back begins when next() reaches it.
    void resume();

private:
    struct Copy {
        qsizetype item;
        QUrl source;
        QUrl target;
        QString key;
        QFuture<Ended> running;
    };

    QFuture<Ended> begin(qsizetype item, const QUrl& source, const QUrl& target);

    std::shared_ptr<CancelFlag> cancel_;
    std::shared_ptr<std::atomic<bool>> held_ = std::make_shared<std::atomic<bool>>(false);
    const int workers_;
    QThreadPool pool_;
    std::deque<Copy> inHand_;
    QSet<QString> targets_;
};

} // namespace tarnwick::FileOps
