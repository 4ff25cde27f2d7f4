/*
 * Scales a colour's alpha and blends two colours channel by channel, clamping the input or the
 * result.
 */
#include "ui/kit/ColorSteps.h"

#include <algorithm>

namespace tarnwick {

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

QColor mixed(const QColor& from, const QColor& to, double amount)
{
    const float share = float(std::clamp(amount, 0.0, 1.0));
    const auto between = [share](float a, float b) { return a + (b - a) * share; };
    // Both ends become RGB first, so a colour held as HSV blends by its red, green and blue.
    const QColor start = from.toRgb();
    const QColor end = to.toRgb();
    return QColor::fromRgbF(between(start.redF(), end.redF()), between(start.greenF(), end.greenF()),
                            between(start.blueF(), end.blueF()), between(start.alphaF(), end.alphaF()));
}

} // namespace tarnwick
