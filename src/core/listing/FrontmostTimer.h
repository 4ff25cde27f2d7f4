#pragma once

#include <QTimer>

#include <functional>

namespace tarnwick {

// The slow check for folders whose changes may go unseen: every 12 seconds it
// calls `onTick`, but only while the application is the active one; in the
// background a tick does nothing. The timer is coarse, so the system may
// shift a tick a little to batch wake-ups. Runs on the thread that creates it
// (the main thread); ticking stops when it is destroyed, and `onTick` may
// destroy it.
class FrontmostTimer {
public:
    explicit FrontmostTimer(std::function<void()> onTick);

private:
    QTimer timer_;
};

} // namespace tarnwick
