#pragma once

#include "platform/threads/OnWorkPool.h"

#include <utility>

class QThreadPool;

namespace tarnwick {

// The threads indexing passes and jobs run on: two (a job and a background
// pass may run at once), at a lowered scheduling priority so decoding and
// embedding give way to the window and to the user's own work. Kept apart
// from the work pool, whose threads keep their normal priority.
//
// Contract: any thread. At exit, running work is waited for briefly; a
// pass learns of the end only through its cancel flag.
namespace IndexingThreads {

// The niceness every indexing thread runs at.
inline constexpr int kNiceness = 10;

QThreadPool& pool();

// Lowers the calling thread to kNiceness unless it already runs lower.
void lowerPriority();

// The blocking step run on an indexing thread and awaited (a coroutine of
// its own, as onWorkPool is).
template <typename Work>
QCoro::Task<std::invoke_result_t<Work&>> run(Work work)
{
    co_return co_await onPool(pool(), [&work] {
        lowerPriority();
        return work();
    });
}

} // namespace IndexingThreads
} // namespace tarnwick
