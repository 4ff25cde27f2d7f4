/*
 * One thread takes work from the front of a locked deque and runs it with the lock released, so
 * running work can post more to its own queue. A thread-local pointer marks that thread, which is
 * how run recognises a caller that would wait for itself. The destructor sets a flag and joins.
 */
#include "platform/threads/SerialQueue.h"

#include <QtGlobal>

#include <pthread.h>

namespace tarnwick {
namespace {

// The queue whose thread the calling code runs on, if any.
thread_local const SerialQueue* runningQueue = nullptr;

} // namespace

SerialQueue::SerialQueue(QString name) : name_(std::move(name))
{
    thread_ = std::thread([this] {
        runningQueue = this;
        // The kernel keeps 15 bytes of a thread's name.
        pthread_setname_np(pthread_self(), name_.toUtf8().left(15).constData());
        serve();
    });
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

bool SerialQueue::isCurrent() const
{
    return runningQueue == this;
}

void SerialQueue::enqueue(std::function<void()> work)
{
    {
        std::lock_guard guard(lock_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void SerialQueue::refuseReentry() const
{
    if (isCurrent())
        qFatal("work on the serial queue %s waited for the same queue", qPrintable(name_));
}

void SerialQueue::serve()
{
    for (;;) {
        std::function<void()> next;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stopping_ || !work_.empty(); });
            // The stop flag alone does not end the loop: with two pieces still queued, both run,
            // and the third pass finds nothing and returns.
            if (work_.empty())
                return;
            next = std::move(work_.front());
            work_.pop_front();
        }
        next();
    }
}

} // namespace tarnwick
