/*
 * Repeats a callback by sleeping on the given clock in a coroutine that starts with the object and
 * ends at the first wake after its destruction.
 */
#include "ui/meetings/ClockTimeline.h"

#include <QPointer>

namespace tarnwick {

ClockTimeline::ClockTimeline(std::shared_ptr<Clock> clock, Clock::Duration period, std::function<void()> fire,
                             QObject* parent)
    : QObject(parent), clock_(std::move(clock)), period_(period), fire_(std::move(fire))
{
    run();
}

QCoro::Task<> ClockTimeline::run()
{
    // The coroutine can outlive the object, so it waits on its own copies and checks the guarded
    // pointer before touching a member.
    const QPointer<ClockTimeline> self(this);
    const std::shared_ptr<Clock> clock = clock_;
    const Clock::Duration period = period_;
    while (self) {
        QCoro::Task<> sleeping = clock->sleep(period);
        co_await sleeping;
        if (!self)
            co_return;
        self->fire_();
    }
}

} // namespace tarnwick
