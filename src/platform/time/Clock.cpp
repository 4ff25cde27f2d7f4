#include "platform/time/Clock.h"

#include <QTimer>

#include <QCoro/QCoroTimer>

namespace tarnwick {
namespace {

class SystemClock final : public Clock {
public:
    Duration now() const override { return std::chrono::steady_clock::now().time_since_epoch(); }

    QDateTime date() const override { return QDateTime::currentDateTimeUtc(); }

    QCoro::Task<> sleep(Duration duration) override
    {
        QTimer timer;
        // A coarse timer may fire up to 5 % early, and the loops that sleep
        // count on the whole interval having passed.
        timer.setTimerType(Qt::PreciseTimer);
        timer.setSingleShot(true);
        timer.start(std::chrono::ceil<std::chrono::milliseconds>(duration));
        co_await timer;
    }
};

} // namespace

Clock::~Clock() = default;

std::shared_ptr<Clock> Clock::system()
{
    static const std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

} // namespace tarnwick
