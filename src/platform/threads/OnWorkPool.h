#pragma once

#include "platform/threads/WorkPool.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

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

template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> onPool(QThreadPool& pool, Work work)
{
    using Value = std::invoke_result_t<Work&>;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Value>) {
        co_await QtConcurrent::run(&pool, [&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        if (failure)
            std::rethrow_exception(failure);
    } else {
        std::optional<Value> value;
        co_await QtConcurrent::run(&pool, [&] {
            try {
                value.emplace(work());
            } catch (...) {
                failure = std::current_exception();
            }
        });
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
