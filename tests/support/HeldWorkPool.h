#pragma once

#include "platform/threads/WorkPool.h"
#include "support/EventLoop.h"

#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace tarnwick::test {

// Holds every thread of the work pool, so that the work asked for next waits
// in its queue. The holds may start long after they are queued on a loaded
// machine, after the work that needed only one of them freed; so whatever
// the test's outcome, they are let go and waited for before the semaphore
// they take from goes, or a late one would wait on a dead object and keep
// the program's exit waiting for the pool for good.
class HeldWorkPool {
public:
    HeldWorkPool() : threads_(workPool().maxThreadCount())
    {
        for (int thread = 0; thread < threads_; ++thread)
            workPool().start([this] {
                held_.acquire();
                finished_.release();
            });
    }
    ~HeldWorkPool()
    {
        release();
        if (!finished_.tryAcquire(threads_, int(kEventWait.count())))
            ADD_FAILURE() << "a hold of the work pool never ran";
    }
    HeldWorkPool(const HeldWorkPool&) = delete;
    HeldWorkPool& operator=(const HeldWorkPool&) = delete;

    void release()
    {
        if (!released_)
            held_.release(threads_);
        released_ = true;
    }

private:
    const int threads_;
    QSemaphore held_;
    QSemaphore finished_;
    bool released_ = false;
};

} // namespace tarnwick::test
