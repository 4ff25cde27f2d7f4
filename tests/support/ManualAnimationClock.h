#pragma once

#include <QAbstractAnimation>

#include <chrono>

namespace tarnwick::test {

// While it lives, drives every animation of this thread from a clock that
// only the test moves: a fade stands where the test left it, however loaded
// the machine.
class ManualAnimationClock : public QAnimationDriver {
public:
    ManualAnimationClock() { install(); }
    ~ManualAnimationClock() override { uninstall(); }
    ManualAnimationClock(const ManualAnimationClock&) = delete;
    ManualAnimationClock& operator=(const ManualAnimationClock&) = delete;

    qint64 elapsed() const override { return now_; }

    // Moves the clock on and lets the animations catch up.
    void advance(std::chrono::milliseconds by)
    {
        now_ += by.count();
        QAnimationDriver::advance();
    }

private:
    qint64 now_ = 0;
};

} // namespace tarnwick::test
