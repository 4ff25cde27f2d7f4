#pragma once

#include <QDeadlineTimer>
#include <QThread>

#include <chrono>
#include <functional>

namespace tarnwick::test {

// Looks at `done` every 50 ms, without running this thread's event loop,
// until it holds; false when it has not within `limit`. For what another
// process does: the limit is generous, since the machine may be loaded, and
// nothing waits when all goes well.
inline bool pollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace tarnwick::test
