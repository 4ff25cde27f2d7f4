#pragma once

#include "platform/threads/WorkPool.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

// A blocking step run on the work pool (or on another pool of the
// program's own, with onPool) and awaited: the coroutine gets back
// what it answered or threw, so a step-by-step flow reads as if the disk,
// the server or the program were touched in place while the main thread
// never waits on them.
namespace tarnwick {

namespace detail {

// Awaits the pool's future and resumes from the event loop, also when the
// future was already done: awaited directly, a future that is done resumes
// at once, so what the caller saw right after starting a step (a phase, an
// empty list) would depend on how fast the pool was.
class ResumedLater {
public:
    explicit ResumedLater(QFuture<void> future) : future_(std::move(future)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting)
    {
        auto* watcher = new QFutureWatcher<void>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, awaiting] {
            watcher->deleteLater();
            awaiting.resume();
        });
        watcher->setFuture(future_);
    }
    void await_resume() const noexcept {}

private:
    QFuture<void> future_;
};

} // namespace detail

template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> onPool(QThreadPool& pool, Work work)
{
    using Value = std::invoke_result_t<Work&>;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Value>) {
        co_await detail::ResumedLater(QtConcurrent::run(&pool, [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        }));
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<Value> value;
        co_await detail::ResumedLater(QtConcurrent::run(&pool, [&] {
            try {
                value.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
        }));
        if (failure)
            std::rethrow_exception(failure);
        co_return std::move(*value);
    }
}

// The work is handed on by reference: g++ 12 may destroy a temporary
// argument of an awaited call twice, which a lambda holding shared
// pointers or texts does not survive.
template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> onWorkPool(Work work)
{
    co_return co_await onPool(workPool(), std::ref(work));
}

} // namespace tarnwick
