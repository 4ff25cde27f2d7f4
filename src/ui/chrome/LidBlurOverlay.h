#pragma once

#include "platform/time/Clock.h"

#include <QImage>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QScreen;

namespace tarnwick {

class LidSensor;

// Blurs the main window from its top edge down as the laptop's lid closes:
// nothing above 45 degrees, half at 27.5 degrees, all of it from 10 degrees
// down (a smoothstep of the angle). It acts only while the setting is on,
// the window is exposed and on the built-in panel; otherwise the blur eases
// out and the overlay hides.
//
// Contract:
// - `install` takes one reading from the sensor; without an angle (every
//   Linux machine) there is no overlay and nothing runs.
// - It polls on its clock every 0.5 s, and every 0.05 s while the blur
//   shows, is wanted, or the lid is at 65 degrees or less. Each tick moves
//   the shown amount halfway to the target, onto it within 0.01.
// - At amount a the blur radius is min(2a, 1) × 30 points; the blurred
//   picture of the window (what the window draws beneath the overlay,
//   blurred by the one separable blur) is laid over it through a vertical
//   mask (`maskAt`), in the window's corner radius, square in full screen.
// - It takes no clicks: they reach the window's controls beneath.
// Main thread only.
class LidBlurOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFullRadius = 30;
    static constexpr Clock::Duration kIdleInterval = std::chrono::milliseconds(500);
    static constexpr Clock::Duration kWatchInterval = std::chrono::milliseconds(50);

    struct Setup {
        // The setting, read on every tick.
        std::function<bool()> enabled = {};
        LidSensor* sensor = nullptr;
        std::shared_ptr<Clock> clock = {};
        // Whether a screen is the computer's own panel.
        std::function<bool(const QScreen*)> builtIn = {};
        // The window's corner radius now; none for the default of 26.
        std::function<double()> cornerRadius = {};
    };

    // The overlay over `host` (the window's frame, which it covers whole),
    // or none when the sensor gives no angle.
    static LidBlurOverlay* install(QWidget& host, Setup setup);

    // The amount the blur goes to for an angle; 0 without one.
    static double target(std::optional<double> angle);
    static double radiusFor(double amount);
    // How much of the blur shows at `fraction` of the height from the top
    // for an amount: 1 down to c = max(1.7 a − 0.7, 0), none from d = 1.7 a,
    // a smooth step between.
    static double maskAt(double amount, double fraction);

    // One poll: reads the state, schedules the next poll and applies the
    // new amount.
    void tick();

    double shown() const { return shown_; }
    Clock::Duration interval() const { return interval_; }
    double radius() const { return radiusFor(shown_); }
    double windowCornerRadius() const;
    // How often the window was grabbed and blurred; for the tests.
    int blurs() const { return blurs_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    LidBlurOverlay(QWidget& host, Setup setup);
    static QCoro::Task<> poll(QPointer<LidBlurOverlay> overlay, std::shared_ptr<Clock> clock);
    void apply(double amount);
    std::optional<double> angle();

    Setup setup_;
    Clock::Duration interval_ = kIdleInterval;
    double shown_ = 0;
    QImage picture_;
    bool grabbing_ = false;
    int blurs_ = 0;
};

} // namespace tarnwick
