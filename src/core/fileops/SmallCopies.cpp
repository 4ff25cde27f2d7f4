#include "core/fileops/SmallCopies.h"

#include "core/jobs/ProgressThrottle.h"
#include "platform/files/PathKey.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent>

#include <utility>

namespace tarnwick::FileOps {

SmallCopies::SmallCopies(std::shared_ptr<CancelFlag> cancel, int workers)
    : cancel_(std::move(cancel)), workers_(std::max(1, workers))
{
    pool_.setMaxThreadCount(workers_);
}

SmallCopies::~SmallCopies()
{
    hold();
    pool_.waitForDone();
}

bool SmallCopies::isFull() const
{
    return qsizetype(inHand_.size()) >= 2 * workers_;
}

bool SmallCopies::headsFor(const QUrl& target) const
{
    return !targets_.isEmpty() && targets_.contains(pathKey(target));
}

void SmallCopies::start(qsizetype item, const QUrl& source, const QUrl& target)
{
    const QString key = pathKey(target);
    targets_.insert(key);
    inHand_.push_back({item, source, target, key, begin(item, source, target)});
}

QFuture<SmallCopies::Ended> SmallCopies::begin(qsizetype item, const QUrl& source, const QUrl& target)
{
    return QtConcurrent::run(&pool_, [item, source, target, cancel = cancel_, held = held_] {
        Ended ended{item, source, target};
        if (*held)
            return ended;
        ended.begun = true;
        // The batch shows its progress item by item as it takes the copies
        // back; the bytes within a small file are not worth a report.
        ProgressThrottle throttle([](qint64) {});
        ended.outcome = copyOne(source, target, false, throttle, *cancel);
        ended.settlement = settle(source, target, false, ended.outcome, cancel->isCancelled(), std::nullopt);
        return ended;
    });
}

QCoro::Task<SmallCopies::Ended> SmallCopies::next()
{
    for (;;) {
        // A named future: g++ 12 frees a temporary inside a co_await
        // expression while the coroutine still waits on it.
        QFuture<Ended> running = inHand_.front().running;
        Ended ended = co_await running;
        Copy& first = inHand_.front();
        if (!ended.begun && !*held_) {
            first.running = begin(first.item, first.source, first.target);
            continue;
        }
        targets_.remove(first.key);
        inHand_.pop_front();
        co_return ended;
    }
}

void SmallCopies::hold()
{
    *held_ = true;
}

void SmallCopies::resume()
{
    *held_ = false;
}

} // namespace tarnwick::FileOps
