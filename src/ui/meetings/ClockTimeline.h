#pragma once

#include "platform/time/Clock.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace tarnwick {

// A periodic timeline on a clock: `fire` runs every `period` of `clock`,
// counted from when the timeline is made, for as long as it lives. On a
// clock a test moves, a move over several periods fires once. Main thread.
class ClockTimeline : public QObject {
    Q_OBJECT
public:
    ClockTimeline(std::shared_ptr<Clock> clock, Clock::Duration period, std::function<void()> fire,
                  QObject* parent = nullptr);

private:
    QCoro::Task<> run();

    std::shared_ptr<Clock> clock_;
    Clock::Duration period_;
    std::function<void()> fire_;
};

} // namespace tarnwick
