/*
 * Keeps a process-wide set of held names: take blocks until its name is free and adds it, and the
 * turn's destructor removes it and wakes the waiters.
 */
#include "media/scene/RunTurn.h"

#include "core/jobs/CancelFlag.h"

#include <QSet>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarnwick {
namespace {

struct Turns {
    std::mutex lock;
    std::condition_variable released;
    QSet<QString> held;
};

Turns& turns()
{
    static Turns all;
    return all;
}

} // namespace

std::optional<RunTurn> RunTurn::take(const QString& name, const std::shared_ptr<const CancelFlag>& cancel)
{
    Turns& all = turns();
    std::unique_lock lock(all.lock);
    while (all.held.contains(name)) {
        if (cancel && cancel->isCancelled())
            return std::nullopt;
        // A cancel sets a flag and wakes nobody, so the wait looks again
        // now and then.
        all.released.wait_for(lock, std::chrono::milliseconds(100));
    }
    if (cancel && cancel->isCancelled())
        return std::nullopt;
    all.held.insert(name);
    return RunTurn(name);
}

// Moving from an optional leaves it engaged, so the source is emptied by hand; otherwise its
// destructor would release a name the new turn still holds.
RunTurn::RunTurn(RunTurn&& other) noexcept : name_(std::move(other.name_))
{
    other.name_.reset();
}

RunTurn::~RunTurn()
{
    if (!name_)
        return;
    Turns& all = turns();
    {
        const std::lock_guard lock(all.lock);
        all.held.remove(*name_);
    }
    // Waiters for different names share this condition, so waking just one could pick a thread
    // whose name is still held.
    all.released.notify_all();
}

} // namespace tarnwick
