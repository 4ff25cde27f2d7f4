#include "support/ManualClock.h"

#include <coroutine>
#include <list>
#include <optional>

namespace tarnwick::test {

struct ManualClock::Sleepers {
    struct Sleeper {
        Duration deadline;
        std::coroutine_handle<> handle;
        Wait* wait;
    };
    std::list<Sleeper> list;
};

ManualClock::ManualClock()
    : ManualClock(QDateTime::currentDateTimeUtc())
{
}

ManualClock::ManualClock(QDateTime start)
    : waiting_(std::make_unique<Sleepers>())
    , start_(std::move(start))
{
}

ManualClock::~ManualClock() = default;

int ManualClock::waitingSleepers() const
{
    return int(waiting_->list.size());
}

QDateTime ManualClock::date() const
{
    return start_.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(now()).count());
}

// A sleeper's place in the clock's list: taken out by `advance` when it
// resumes the sleeper, or by itself when the coroutine is destroyed first.
class ManualClock::Wait {
public:
    Wait(ManualClock& clock, Duration deadline)
        : clock_(clock)
        , deadline_(deadline)
    {
    }
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    ~Wait()
    {
        if (entry_)
            clock_.waiting_->list.erase(*entry_);
    }

    // What co_await takes: a copyable handle on this place.
    struct Awaiter {
        Wait* wait;
        bool await_ready() const { return wait->clock_.now() >= wait->deadline_; }
        void await_suspend(std::coroutine_handle<> handle) const
        {
            std::list<Sleepers::Sleeper>& list = wait->clock_.waiting_->list;
            wait->entry_ = list.insert(list.end(), Sleepers::Sleeper{wait->deadline_, handle, wait});
        }
        void await_resume() const {}
    };
    Awaiter awaiter() { return Awaiter{this}; }
    void taken() { entry_.reset(); }

private:
    ManualClock& clock_;
    Duration deadline_;
    std::optional<std::list<Sleepers::Sleeper>::iterator> entry_;
};

QCoro::Task<> ManualClock::sleep(Duration duration)
{
    const Duration deadline = now() + duration;
    ++sleepers_;
    sleeps_.append(duration);
    {
        Wait waiting(*this, deadline);
        const Wait::Awaiter awaiter = waiting.awaiter();
        co_await awaiter;
    }
    --sleepers_;
}

void ManualClock::advance(Duration duration)
{
    now_ += duration.count();
    // Each due sleeper leaves the list now and resumes once, from the event
    // loop, as a timer's sleeper would.
    std::list<Sleepers::Sleeper>& list = waiting_->list;
    for (auto sleeper = list.begin(); sleeper != list.end();) {
        if (sleeper->deadline > now()) {
            ++sleeper;
            continue;
        }
        const std::coroutine_handle<> handle = sleeper->handle;
        sleeper->wait->taken();
        sleeper = list.erase(sleeper);
        QMetaObject::invokeMethod(this, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
    Q_EMIT advanced();
}

} // namespace tarnwick::test
