/*
 * Runs one number towards a target through a QVariantAnimation. A move either hands the animation
 * the present value and the new target or, unanimated, goes straight to the private setter; both
 * ways end in that setter, which alone writes the moving value and signals it. The spring is a
 * custom easing curve worked out from the closed formula of a damped oscillation.
 */
#include "ui/kit/EasedValue.h"

#include "ui/kit/Motion.h"

#include <cmath>
#include <numbers>

namespace tarnwick {
namespace {

constexpr double kResponse = 0.28;
constexpr double kDamping = 0.85;

// The step response of the damped spring at `progress` of kSpringDuration.
qreal springStep(qreal progress)
{
    // The formula only nears 1, so the end is pinned for the move to finish on its target.
    if (progress >= 1)
        return 1;
    // Progress becomes seconds on the spring's own clock: 0.5 is 0.18 s. Another animation
    // duration stretches the same shape.
    const double seconds = progress * std::chrono::duration<double>(EasedValue::kSpringDuration).count();
    const double natural = 2 * std::numbers::pi / kResponse;
    const double damped = natural * std::sqrt(1 - kDamping * kDamping);
    const double decay = std::exp(-kDamping * natural * seconds);
    // Damping below 1 lets the curve pass 1 before it settles, by about 0.6% near 0.27 s, so a
    // move from 0 to 100 briefly reads about 100.6.
    return 1 - decay * (std::cos(damped * seconds) + kDamping * natural / damped * std::sin(damped * seconds));
}

} // namespace

QEasingCurve EasedValue::spring()
{
    QEasingCurve curve;
    curve.setCustomType(springStep);
    return curve;
}

EasedValue::EasedValue(double value, QObject* parent) : QObject(parent), value_(value), target_(value)
{
    connect(&animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& step) { store(step.toDouble()); });
}

void EasedValue::moveTo(double target, std::chrono::milliseconds duration, const QEasingCurve& curve, bool animated)
{
    if (target == target_ && (isMoving() || value_ == target))
        return;
    // Recorded before any `changed` goes out, so a slot that calls back in compares with the new
    // target.
    target_ = target;
    animation_.stop();
    if (!animated || Motion::reduced() || duration.count() <= 0) {
        store(target);
        return;
    }
    // Turned back at 0.4 on the way from 0 to 1, the value runs from 0.4 to 0 over the full
    // duration.
    animation_.setStartValue(value_);
    animation_.setEndValue(target);
    animation_.setDuration(int(duration.count()));
    animation_.setEasingCurve(curve);
    animation_.start();
}

void EasedValue::store(double value)
{
    // An equal step or jump stays silent, which spares the views a repaint.
    if (value == value_)
        return;
    value_ = value;
    Q_EMIT changed();
}

} // namespace tarnwick
