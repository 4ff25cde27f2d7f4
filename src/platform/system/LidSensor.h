#pragma once

#include <optional>

// The lid-angle sensor of a laptop, the angle between the lid and the
// base in degrees. Linux exposes no such sensor: the program's sensor
// answers no angle, so nothing that needs one ever starts. A sensor may be
// given a simulated angle, which the lid blur then takes instead of a
// reading. Main thread only.
namespace tarnwick {

class LidSensor {
public:
    virtual ~LidSensor();

    // The angle now; none without a sensor or a reading.
    virtual std::optional<double> readAngle() = 0;

    // Taken instead of a reading while set.
    std::optional<double> simulatedAngle;

    // The program's sensor: on Linux one that never answers.
    static LidSensor& shared();
};

} // namespace tarnwick
