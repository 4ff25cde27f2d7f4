/*
 * Checks the lid angle sensor: the shared one gives no reading here, and a simulated cycle takes
 * the angle from 110 down to 6, holds it and brings it back up. The cycle is a coroutine waiting
 * on a manual clock, so the test moves time by hand and reads the simulated angle after each step.
 */
#include "platform/system/LidSensor.h"

#include "support/ManualClock.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <chrono>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

// Moves the clock; a sleeper may resume from the event loop.
void advance(test::ManualClock& clock, std::chrono::milliseconds by)
{
    clock.advance(by);
    QCoreApplication::processEvents();
}

class ReadingSensor final : public LidSensor {
public:
    std::optional<double> readAngle() override { return 80; }
};

TEST(LidSensorTest, TheProgramsSensorAnswersNothingOnLinux) { EXPECT_FALSE(LidSensor::shared().readAngle()); }

TEST(LidSensorTest, ASimulatedCycleClosesByFourDegreesEvery30MsHoldsAndOpensAgain)
{
    ReadingSensor sensor;
    test::ManualClock clock;
    QList<double> angles;
    bool done = false;
    auto play = [&]() -> QCoro::Task<> {
        co_await sensor.simulateLidCycle(clock);
        done = true;
    };
    auto running = play();
    angles.append(*sensor.simulatedAngle);
    // The limit of 100 only ends the loop if the angle never gets down. Closing takes (110 - 6) /
    // 4 = 26 steps, which with the starting angle makes 27 entries.
    for (int step = 0; step < 100 && sensor.simulatedAngle && *sensor.simulatedAngle > LidSensor::kClosedAngle;
         ++step) {
        advance(clock, 30ms);
        angles.append(*sensor.simulatedAngle);
    }
    ASSERT_EQ(angles.size(), 27) << "110 down to 6 by 4";
    EXPECT_EQ(angles.front(), 110);
    EXPECT_EQ(angles[1], 106);
    EXPECT_EQ(angles.back(), 6);

    // The hold lasts 900 ms: one millisecond short of it the angle is still 6, and the first
    // opening step follows 30 ms after its end.
    advance(clock, 899ms);
    EXPECT_EQ(sensor.simulatedAngle, 6) << "held";
    advance(clock, 1ms);
    advance(clock, 30ms);
    EXPECT_EQ(sensor.simulatedAngle, 10) << "opening";

    // A second cycle asked for while this one plays returns at once.
    bool second = false;
    auto again = [&]() -> QCoro::Task<> {
        co_await sensor.simulateLidCycle(clock);
        second = true;
    };
    auto ignored = again();
    EXPECT_TRUE(second);
    EXPECT_EQ(sensor.simulatedAngle, 10);

    // The remaining 100 degrees take 25 steps of 4, after which the cycle ends without a further
    // wait.
    for (int step = 0; step < 25; ++step)
        advance(clock, 30ms);
    EXPECT_FALSE(sensor.simulatedAngle) << "back to the real sensor after 110";
    EXPECT_TRUE(done);
    EXPECT_FALSE(sensor.isSimulating());
    EXPECT_EQ(sensor.readAngle(), 80);
}

} // namespace
} // namespace tarnwick
