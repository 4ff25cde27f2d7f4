#include "platform/system/LidSensor.h"

namespace tarnwick {
namespace {

class NoLidSensor final : public LidSensor {
public:
    std::optional<double> readAngle() override { return std::nullopt; }
};

} // namespace

LidSensor::~LidSensor() = default;

LidSensor& LidSensor::shared()
{
    static NoLidSensor sensor;
    return sensor;
}

} // namespace tarnwick
