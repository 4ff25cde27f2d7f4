#pragma once

#include "platform/threads/WorkPool.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>

// A blocking step run on the work pool and awaited: the coroutine gets back
// what it answered or threw, so a step-by-step flow reads as if the disk,
// the server or the program were touched in place while the main thread
// never waits on them.
namespace tarnwick {

template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> onWorkPool(Work work)
{
    using Value = std::invoke_result_t<Work&>;
    std::exception_ptr failure;
    if constexpr (std::is_void_v<Value>) {
        co_await QtConcurrent::run(&workPool(), [&] {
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
        co_await QtConcurrent::run(&workPool(), [&] {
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

} // namespace tarnwick
