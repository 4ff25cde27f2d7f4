/*
 * Sets a fake lid angle and a hand-driven clock, and checks how the overlay answers: how often it
 * polls, how the blur eases towards the angle's target, how mask and radius follow, and when it
 * hides. The fixture installs one overlay over a shown window, with callbacks that read the
 * fixture's own flags. A test changes the angle or a flag first and then calls poll(), since the
 * overlay takes up the change at its next poll.
 */
#include "platform/system/LidSensor.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "ui/chrome/LidBlurOverlay.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class FakeLidSensor : public LidSensor {
public:
    std::optional<double> readAngle() override { return angle; }
    std::optional<double> angle = 90;
};

// The overlay over a shown window, with a sensor, a clock and a screen test
// the test moves.
class LidBlurOverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.resize(600, 400);
        button = new QPushButton(QStringLiteral("Under"), &window);
        button->setGeometry(200, 150, 200, 100);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
        // The callbacks capture the fixture and not the values, so flipping enabled or builtIn in
        // a test takes effect at the next poll without a new install.
        overlay = LidBlurOverlay::install(
            window, {.enabled = [this] { return enabled; },
                     .sensor = &sensor,
                     .clock = clock,
                     .builtIn = [this](const QScreen*) { return builtIn; },
                     .cornerRadius = [] { return 16.0; }});
        ASSERT_NE(overlay, nullptr);
    }

    // Lets the clock reach the next poll.
    void poll()
    {
        // The interval is read before the clock moves: the wait under way was set earlier, and the
        // angle read now decides the next one.
        clock->advance(overlay->interval());
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    // Polls until the blur shows whole.
    void closeLid()
    {
        sensor.angle = 5;
        // Each poll halves the way to 1: from 0 it shows 0.5, 0.75, 0.875, 0.9375, 0.96875,
        // 0.984375 and then 1. The cap of 20 ends the loop if the blur never gets there. The
        // ASSERT leaves only this helper, so the calling test runs on after a failure.
        for (int round = 0; round < 20 && overlay->shown() < 1; ++round)
            poll();
        ASSERT_EQ(overlay->shown(), 1);
    }

    FakeLidSensor sensor;
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    bool enabled = true;
    bool builtIn = true;
    QWidget window;
    QPushButton* button = nullptr;
    LidBlurOverlay* overlay = nullptr;
};

TEST_F(LidBlurOverlayTest, WithoutAnAngleThereIsNoOverlay)
{
    FakeLidSensor none;
    none.angle.reset();
    EXPECT_EQ(LidBlurOverlay::install(window, {.sensor = &none, .clock = clock}), nullptr);
    // The program's sensor on Linux never answers.
    EXPECT_FALSE(LidSensor::shared().readAngle());
    EXPECT_EQ(LidBlurOverlay::install(window, {.sensor = &LidSensor::shared(), .clock = clock}), nullptr);
}

TEST_F(LidBlurOverlayTest, ItPollsQuicklyFrom65DegreesDown)
{
    struct Case {
        double angle;
        Clock::Duration interval;
    };
    // The switch lies between 65.5 and 65, with 65 itself already quick. Down to 50 degrees the
    // target is still 0, so quick polling starts before there is blur to show.
    for (const Case c : {Case{90, 500ms}, Case{70, 500ms}, Case{65.5, 500ms}, Case{65, 50ms}, Case{60, 50ms}, Case{50, 50ms}}) {
        sensor.angle = c.angle;
        poll();
        EXPECT_EQ(overlay->shown(), 0) << c.angle;
        EXPECT_EQ(LidBlurOverlay::target(c.angle), 0);
        EXPECT_EQ(overlay->interval(), c.interval) << c.angle;
        EXPECT_EQ(clock->sleeps().last(), c.interval) << c.angle;
        EXPECT_TRUE(overlay->isHidden());
    }
}

TEST_F(LidBlurOverlayTest, ASteadyAngleIsEasedInHalfwayEachPoll)
{
    sensor.angle = 27.5;
    EXPECT_DOUBLE_EQ(LidBlurOverlay::target(27.5), 0.5);
    // Each poll goes half the remaining way to 0.5: 0.25, then 0.25 + 0.125 = 0.375. After
    // 0.484375 halving would give 0.4921875, but a rest that small snaps to the target, so the
    // easing ends exactly.
    const double expected[] = {0.25, 0.375, 0.4375, 0.46875, 0.484375, 0.5, 0.5};
    for (const double amount : expected) {
        poll();
        EXPECT_DOUBLE_EQ(overlay->shown(), amount);
    }
    EXPECT_EQ(overlay->interval(), 50ms);
    EXPECT_TRUE(overlay->isVisible());
    EXPECT_GT(overlay->blurs(), 0);
}

TEST_F(LidBlurOverlayTest, AClosedLidBlursEverythingAtTheFullRadius)
{
    EXPECT_EQ(LidBlurOverlay::target(10), 1);
    EXPECT_EQ(LidBlurOverlay::target(-3), 1);
    EXPECT_DOUBLE_EQ(LidBlurOverlay::radiusFor(0.25), 15);
    sensor.angle = 10;
    poll();
    EXPECT_DOUBLE_EQ(overlay->shown(), 0.5);
    // The radius is already full when the blur is half in: 15 at 0.25, 30 at 0.5, and still 30 at
    // 0.75.
    EXPECT_DOUBLE_EQ(overlay->radius(), 30);
    poll();
    EXPECT_DOUBLE_EQ(overlay->shown(), 0.75);
    EXPECT_DOUBLE_EQ(overlay->radius(), 30);
    closeLid();
    EXPECT_DOUBLE_EQ(overlay->radius(), 30);
    for (const double fraction : {0.0, 0.5, 1.0})
        EXPECT_EQ(LidBlurOverlay::maskAt(1, fraction), 1);
}

TEST_F(LidBlurOverlayTest, TheMaskSpreadsDownFromTheTop)
{
    struct Case {
        double amount, fraction, shown;
    };
    // The fraction runs from the top downwards. At an amount of 0.5 the mask is whole at 0.15,
    // half at 0.5 and gone at 0.85; at an amount of 0 even the top stays bare.
    const Case cases[] = {
        {0.2, 0.0, 1}, {0.2, 0.34, 0}, {0.2, 0.5, 0}, {0.5, 0.15, 1},
        {0.5, 0.5, 0.5}, {0.5, 0.85, 0}, {0.0, 0.0, 0}, {0.0, 0.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(LidBlurOverlay::maskAt(c.amount, c.fraction), c.shown, 1e-9) << c.amount << " " << c.fraction;
    EXPECT_GT(LidBlurOverlay::maskAt(0.2, 0.1), LidBlurOverlay::maskAt(0.2, 0.2));
}

TEST_F(LidBlurOverlayTest, AnExternalScreenAnOccludedWindowOrTheSettingOffEaseTheBlurOut)
{
    for (int condition = 0; condition < 3; ++condition) {
        // The sensor stays at 5 degrees throughout, so the fall from 1 to 0.5 and on to 0 comes
        // from the condition alone.
        closeLid();
        if (condition == 0)
            builtIn = false;
        else if (condition == 1)
            window.hide();
        else
            enabled = false;
        poll();
        EXPECT_DOUBLE_EQ(overlay->shown(), 0.5) << condition;
        for (int round = 0; round < 20 && overlay->shown() > 0; ++round)
            poll();
        EXPECT_EQ(overlay->shown(), 0) << condition;
        // isHidden() tells whether the overlay itself was hidden; isVisible() would be false
        // anyway in the round that hides the window.
        EXPECT_TRUE(overlay->isHidden()) << condition;
        poll();
        EXPECT_EQ(overlay->interval(), 500ms) << condition;
        builtIn = true;
        enabled = true;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, int(test::kEventWait.count())));
    }
}

TEST_F(LidBlurOverlayTest, ASimulatedAngleDrivesItLikeAReading)
{
    // With no reading, the simulated 27.5 has a target of 0.5, so one poll shows 0.25. With
    // neither, the target is 0 and the next poll halves that to 0.125.
    sensor.angle.reset();
    sensor.simulatedAngle = 27.5;
    poll();
    EXPECT_DOUBLE_EQ(overlay->shown(), 0.25);
    sensor.simulatedAngle.reset();
    poll();
    EXPECT_DOUBLE_EQ(overlay->shown(), 0.125);
}

TEST_F(LidBlurOverlayTest, CornersFollowTheWindowAndAreSquareInFullScreen)
{
    EXPECT_EQ(overlay->windowCornerRadius(), 16);
    window.showFullScreen();
    QCoreApplication::processEvents();
    EXPECT_EQ(overlay->windowCornerRadius(), 0);
    window.showNormal();
    QCoreApplication::processEvents();
    LidBlurOverlay* plain = LidBlurOverlay::install(window, {.sensor = &sensor, .clock = clock});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->windowCornerRadius(), 26);
}

TEST_F(LidBlurOverlayTest, ClicksReachTheWindowThroughTheBlur)
{
    closeLid();
    ASSERT_TRUE(overlay->isVisible());
    QSignalSpy clicks(button, &QPushButton::clicked);
    // Sent to the window and not to the button, so that Qt itself looks up what lies under the
    // point, which is within the button.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(300, 200));
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(LidBlurOverlayTest, TheOverlayGoesWithItsWindowAndItsPollsStop)
{
    QPointer<LidBlurOverlay> watched(overlay);
    delete overlay;
    overlay = nullptr;
    EXPECT_FALSE(watched);
    // One second is longer than the slowest interval, 500ms, so a wait still pending comes due;
    // the second step would wake one that had started again.
    clock->advance(1s);
    QCoreApplication::processEvents();
    clock->advance(1s);
    QCoreApplication::processEvents();
    EXPECT_EQ(clock->sleepers(), 0);
}

} // namespace
} // namespace tarnwick
