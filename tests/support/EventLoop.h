#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <utility>

namespace tarnwick::test {

// Runs the event loop for `duration`, so timers and queued calls due in that
// time are delivered.
inline void runEventLoop(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

// How long a wait for an event lasts at most: only a broken test reaches it.
// On a loaded machine (the whole suite at once, a build beside it) what
// takes a fraction of a second alone can take many seconds, so it is
// generous, and well under the suite's time limit for one test.
inline constexpr std::chrono::milliseconds kEventWait = std::chrono::seconds(60);

// Runs the event loop until `done` holds; false when it still does not after
// `limit`, which only keeps a broken test from hanging.
inline bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kEventWait)
{
    QElapsedTimer clock;
    clock.start();
    // What `done` said last is the answer: a state that held for a moment
    // (a process seen while it ran) counts though it may be gone by now.
    bool held = done();
    while (!held && clock.elapsed() < limit.count()) {
        QEventLoop loop;
        QTimer::singleShot(std::chrono::milliseconds(5), &loop, &QEventLoop::quit);
        loop.exec();
        held = done();
    }
    return held;
}

// Runs the event loop until `sender` emits `signal`; false when it has not
// within `limit`. The limit only keeps a broken test from hanging.
template <typename Sender, typename Signal>
bool waitForSignal(const Sender* sender, Signal signal, std::chrono::milliseconds limit = kEventWait)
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

// Runs `cause`, then the event loop until `sender` has emitted `signal`. An
// emission made inside `cause` counts: an answer already at hand (a finished
// future awaited) arrives before a wait begun afterwards could see it.
template <typename Sender, typename Signal, typename Cause>
bool signalledBy(const Sender* sender, Signal signal, Cause&& cause, std::chrono::milliseconds limit = kEventWait)
{
    bool emitted = false;
    const QMetaObject::Connection early = QObject::connect(sender, signal, [&] { emitted = true; });
    std::forward<Cause>(cause)();
    QObject::disconnect(early);
    return emitted || waitForSignal(sender, signal, limit);
}

} // namespace tarnwick::test
