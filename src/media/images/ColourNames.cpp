/*
 * Converts a colour to hue, saturation and lightness and walks down a list of thresholds to one
 * word. The order of the tests matters: dark, pale and dull colours are named before hue is looked
 * at, and each hue test relies on the earlier ones having returned.
 */
#include "media/images/ColourNames.h"

#include <algorithm>
#include <cmath>

namespace tarnwick::ColourNames {

QString colorName(double red, double green, double blue)
{
    const double max = std::max({red, green, blue});
    const double min = std::min({red, green, blue});
    const double delta = max - min;
    const double lightness = (max + min) / 2;
    // Equal components have no hue and would divide by zero below.
    if (delta == 0) {
        if (lightness < 0.12)
            return QStringLiteral("black");
        if (lightness > 0.92)
            return QStringLiteral("white");
        return lightness > 0.6 ? QStringLiteral("silver") : QStringLiteral("gray");
    }
    const double saturation = delta / (1 - std::abs(2 * lightness - 1));
    double hue = 0;
    if (max == red)
        hue = std::fmod((green - blue) / delta, 6.0);
    else if (max == green)
        hue = (blue - red) / delta + 2;
    else
        hue = (red - green) / delta + 4;
    // Sixths of the circle become degrees; (1, 0, 0.5) gives -0.5, then -30, then 330, which ends
    // as "magenta".
    hue *= 60;
    if (hue < 0)
        hue += 360;

    if (lightness < 0.12)
        return QStringLiteral("black");
    if (lightness > 0.92 && saturation < 0.5)
        return QStringLiteral("white");
    if (saturation < 0.15)
        return lightness > 0.6 ? QStringLiteral("silver") : QStringLiteral("gray");
    // Red lies on both sides of 0 degrees, so its range wraps.
    if (hue < 15 || hue >= 345)
        return saturation < 0.6 && lightness > 0.75 ? QStringLiteral("pink") : QStringLiteral("red");
    if (hue < 45)
        return lightness < 0.4 ? QStringLiteral("brown") : QStringLiteral("orange");
    if (hue < 70)
        return QStringLiteral("yellow");
    if (hue < 160)
        return QStringLiteral("green");
    if (hue < 200)
        return QStringLiteral("teal");
    if (hue < 255)
        return QStringLiteral("blue");
    if (hue < 290)
        return QStringLiteral("purple");
    return lightness > 0.6 ? QStringLiteral("pink") : QStringLiteral("magenta");
}

} // namespace tarnwick::ColourNames
