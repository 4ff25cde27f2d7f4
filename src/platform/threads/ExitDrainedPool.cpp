/*
 * Lists each pool with its wait, for the fork step and for the routine QCoreApplication's
 * destructor runs; both wait on a copy of the list, so the lock is free meanwhile.
 */
#include "platform/threads/ExitDrainedPool.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <mutex>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

struct Drained {
    QThreadPool* pool;
    std::chrono::milliseconds wait;
};

std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<Drained>& registry()
{
    static std::vector<Drained>* const pools = new std::vector<Drained>;
    return *pools;
}

void drainAll()
{
    std::vector<Drained> pools;
    {
        const std::lock_guard lock(registryMutex());
        pools = registry();
    }
    // Every queue is emptied first, so that no pool waits on work that
    // another would have started meanwhile.
    for (const Drained& drained : pools)
        drained.pool->clear();
    // The waits follow one another and add up: limits of 200 ms and 300 ms can take 500 ms.
    for (const Drained& drained : pools)
        drained.pool->waitForDone(drained.wait.count() < 0 ? -1 : int(drained.wait.count()));
}

} // namespace

void idleExitDrainedPools()
{
    std::vector<Drained> pools;
    {
        const std::lock_guard lock(registryMutex());
        pools = registry();
    }
    // Nothing is cleared here, so queued work runs too, within the wait.
    for (const Drained& drained : pools)
        drained.pool->waitForDone(drained.wait.count() < 0 ? -1 : int(drained.wait.count()));
}

QThreadPool& exitDrainedPool(int maxThreadCount, std::chrono::milliseconds wait)
{
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(maxThreadCount);
    const std::lock_guard lock(registryMutex());
    // Test and push share one lock, so drainAll is registered just once.
    if (registry().empty())
        qAddPostRoutine(drainAll);
    registry().push_back({pool, wait});
    return *pool;
}

} // namespace tarnwick
