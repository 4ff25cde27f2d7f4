#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tarnwick::test {

// Runs the event loop for `duration`, so timers and queued calls due in that
// time are delivered.
inline void runEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until `done` holds; false when it still does not after
// `limit`, which only keeps a broken test from hanging.
inline bool spinUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limit.count()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(5), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// Runs the event loop until `sender` emits `signal`; false when it has not
// within `limit`. The limit only keeps a broken test from hanging.
template <typename Sender, typename Signal>
bool waitForSignal(const Sender* sender, Signal signal,
                   std::chrono::milliseconds limit = std::chrono::seconds(10))
{
    QEventLoop loop;
    bool emitted = false;
    QObject::connect(sender, signal, &loop, [&] {
        emitted = true;
        loop.quit();
    });
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    loop.exec();
    return emitted;
}

} // namespace tarnwick::test
