#include "support/ManualClock.h"

#include <QCoro/QCoroSignal>

namespace tarnwick::test {

ManualClock::ManualClock()
    : ManualClock(QDateTime::currentDateTimeUtc())
{
}

ManualClock::ManualClock(QDateTime start)
    : start_(std::move(start))
{
}

QDateTime ManualClock::date() const
{
    return start_.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(now()).count());
}

QCoro::Task<> ManualClock::sleep(Duration duration)
{
    const Duration deadline = now() + duration;
    ++sleepers_;
    sleeps_.append(duration);
    while (now() < deadline) {
        auto advancing = qCoro(this, &ManualClock::advanced);
        co_await advancing;
    }
    --sleepers_;
}

void ManualClock::advance(Duration duration)
{
    now_ += duration.count();
    Q_EMIT advanced();
}

} // namespace tarnwick::test
