#pragma once

#include <QCoro/QCoroTask>

#include <optional>

// The lid-angle sensor of a laptop, the angle between the lid and the
// base in degrees. Linux exposes no such sensor: the program's sensor
// answers no angle, so nothing that needs one ever starts. A sensor may be
// given a simulated angle, which the lid blur then takes instead of a
// reading. Main thread only.
namespace tarnwick {

class Clock;

class LidSensor {
public:
    static constexpr double kOpenAngle = 110;
    static constexpr double kClosedAngle = 6;
    static constexpr double kStep = 4;
    static constexpr int kStepMilliseconds = 30;
    static constexpr int kHoldMilliseconds = 900;

    virtual ~LidSensor();

    // The angle now; none without a sensor or a reading.
    virtual std::optional<double> readAngle() = 0;

    // Taken instead of a reading while set.
    std::optional<double> simulatedAngle;

    // Plays a close and an open of the lid through simulatedAngle, on
    // `clock`: 110° down by 4° every 30 ms to 6°, held 0.9 s, back up the
    // same way to 110°, then cleared. A call while one plays returns at
    // once; the sensor must outlive the play.
    QCoro::Task<> simulateLidCycle(Clock& clock);
    bool isSimulating() const { return simulating_; }

    // The program's sensor: on Linux one that never answers.
    static LidSensor& shared();

private:
    bool simulating_ = false;
};

} // namespace tarnwick
