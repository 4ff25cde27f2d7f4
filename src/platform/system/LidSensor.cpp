/*
 * Supplies a sensor without readings and a coroutine that plays a lid movement through
 * simulatedAngle, timed by the clock it is given.
 */
#include "platform/system/LidSensor.h"

#include "platform/time/Clock.h"

#include <algorithm>
#include <chrono>

namespace tarnwick {
namespace {

class NoLidSensor final : public LidSensor {
public:
    std::optional<double> readAngle() override { return std::nullopt; }
};

} // namespace

LidSensor::~LidSensor() = default;

QCoro::Task<> LidSensor::simulateLidCycle(Clock& clock)
{
    if (simulating_)
        co_return;
    // Set before the first suspension, so a call arriving during a sleep returns at once.
    simulating_ = true;
    const std::chrono::milliseconds step(kStepMilliseconds);
    double angle = kOpenAngle;
    simulatedAngle = angle;
    while (angle > kClosedAngle) {
        co_await clock.sleep(step);
        // From 110 to 6 takes 26 steps of 4, or 780 ms; the clamp matters once the step no longer
        // divides the span.
        angle = std::max(kClosedAngle, angle - kStep);
        simulatedAngle = angle;
    }
    co_await clock.sleep(std::chrono::milliseconds(kHoldMilliseconds));
    while (angle < kOpenAngle) {
        co_await clock.sleep(step);
        angle = std::min(kOpenAngle, angle + kStep);
        simulatedAngle = angle;
    }
    simulatedAngle.reset();
    simulating_ = false;
}

LidSensor& LidSensor::shared()
{
    static NoLidSensor sensor;
    return sensor;
}

} // namespace tarnwick
