/*
 * Stores each report first and then wakes the waiting coroutine, which looks at the stored state
 * again.
 */
#include "remote/transfers/VerdictWait.h"

#include <QFuture>

#include <QCoro/QCoroFuture>

#include <utility>

namespace tarnwick::DirectTransfer {

void VerdictWait::answered(bool yes)
{
    answer_ = yes;
    wake();
}

void VerdictWait::arrived(QByteArray verdict)
{
    theirs_ = std::move(verdict);
    wake();
}

void VerdictWait::failed(std::exception_ptr failure)
{
    failure_ = std::move(failure);
    wake();
}

QByteArray VerdictWait::theirs() const
{
    // A failure takes precedence even over a verdict that has already arrived.
    if (failure_)
        std::rethrow_exception(failure_);
    return theirs_.value_or(QByteArray());
}

QCoro::Task<> VerdictWait::change()
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    waiting_ = promise;
    QFuture<void> changed = promise->future();
    co_await changed;
}

void VerdictWait::wake()
{
    // The slot is emptied before finishing, so each promise finishes once and a later change() can
    // install its own.
    if (std::shared_ptr<QPromise<void>> waiting = std::exchange(waiting_, nullptr))
        waiting->finish();
}

} // namespace tarnwick::DirectTransfer
