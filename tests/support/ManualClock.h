#pragma once

#include <memory>

#include "platform/time/Clock.h"

#include <QList>
#include <QObject>

#include <atomic>

namespace tarnwick::test {

// A clock that moves only when the test moves it; sleepers due by then
// resume from the main thread's event loop after `advance`, each exactly
// once, however often the clock moves before the loop turns.
class ManualClock : public QObject, public Clock {
    Q_OBJECT
public:
    ManualClock();
    // A clock whose date starts at `start`.
    explicit ManualClock(QDateTime start);
    ~ManualClock() override;

    Duration now() const override { return Duration(now_.load()); }
    QDateTime date() const override;
    QCoro::Task<> sleep(Duration duration) override;

    void advance(Duration duration);

    // How many coroutines sleep on the clock now.
    int sleepers() const { return sleepers_; }
    // How many of them wait for the clock to move: one that `advance` woke
    // is no longer counted, though it resumes only as the event loop turns.
    int waitingSleepers() const;
    // Every duration slept for, in the order asked.
    const QList<Duration>& sleeps() const { return sleeps_; }

Q_SIGNALS:
    void advanced();

private:
    class Wait;
    struct Sleepers;

    std::atomic<Duration::rep> now_{0};
    // Kept out of this header, which moc reads.
    std::unique_ptr<Sleepers> waiting_;
    QDateTime start_;
    int sleepers_ = 0;
    QList<Duration> sleeps_;
};

} // namespace tarnwick::test
