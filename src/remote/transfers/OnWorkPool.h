#pragma once

#include "platform/threads/WorkPool.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <exception>

// A blocking step of a transfer loop, run on the work pool: the loop awaits
// it and gets back what it threw, so the loop reads as if the disk were
// touched in place while the main thread never waits on a disk.
namespace tarnwick::DirectTransfer {

template <typename Work>
QCoro::Task<> onWorkPool(Work work)
{
    std::exception_ptr failure;
    co_await QtConcurrent::run(&workPool(), [&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace tarnwick::DirectTransfer
