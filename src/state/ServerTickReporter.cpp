/*
 * Thins a transfer's ticks on the thread that reports them and queues those that pass to the
 * progress object's thread, where `apply` writes the line. The generation read at construction
 * ties each queued tick to the job running then.
 */
#include "state/ServerTickReporter.h"

#include "core/fileops/FileCopier.h"

namespace tarnwick {

ServerTickReporter::ServerTickReporter(OperationProgress& progress, Clock clock)
    : progress_(&progress), clock_(std::move(clock)), generation_(progress.generation()), started_(clock_())
{
}

void ServerTickReporter::report(const ServerBrowser::Tick& tick)
{
    const auto now = clock_();
    {
        const std::lock_guard guard(lock_);
        // The interval is about 67 ms: a tick 40 ms after the last one passed is dropped, unless
        // done has reached total. With a total of 0 the last test fails, so nothing is dropped.
        if (last_ && now - *last_ <= interval && tick.done < tick.total)
            return;
        last_ = now;
    }
    const double elapsed = std::chrono::duration<double>(now - started_).count();
    // Queued to the progress object's own thread; dropped when it is gone.
    QMetaObject::invokeMethod(
        progress_.data(),
        [progress = progress_, generation = generation_, tick, elapsed] {
            // Tested on the receiving thread, as another job may start while the call waits.
            if (progress && progress->generation() == generation)
                apply(*progress, tick, elapsed);
        },
        Qt::QueuedConnection);
}

void ServerTickReporter::apply(OperationProgress& progress, const ServerBrowser::Tick& tick, double elapsed)
{
    progress.setDetail(FileCopier::progressText(tick.done, tick.total, elapsed));
    progress.setFraction(tick.total > 0 ? double(tick.done) / double(tick.total) : 0);
    progress.setItem(tick.name);
    progress.setCounter(progressCounterText(tick.file, tick.files));
}

} // namespace tarnwick
