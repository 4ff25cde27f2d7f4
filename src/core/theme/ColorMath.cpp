/*
 * Works on packed 0xRRGGBB colours by splitting them into three doubles, computing there and
 * packing the rounded result again. Luminance feeds the contrast ratio, and that ratio drives the
 * two choices of a legible colour: a stepwise search that moves an ink along a line of mixes, and
 * a plain pick between dark and white text. Nothing is kept between calls except one luminance
 * computed on first use.
 */
#include "core/theme/ColorMath.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace tarnwick::Theme {
namespace {

std::array<double, 3> channels(ThemeColor color)
{
    return {double((color >> 16) & 0xFF), double((color >> 8) & 0xFF), double(color & 0xFF)};
}

ThemeColor fromChannels(double red, double green, double blue)
{
    // Rounds before clamping, so 254.6 becomes 255 and a slight overshoot cannot spill into the
    // neighbouring channel's bits.
    const auto byte = [](double value) { return ThemeColor(std::clamp(std::round(value), 0.0, 255.0)); };
    return byte(red) << 16 | byte(green) << 8 | byte(blue);
}

double linear(double channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double contrast(double first, double second)
{
    // Sorts the two luminances itself, so the argument order does not matter. The 0.05 keeps the
    // divisor above zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

} // namespace

ThemeColor mix(ThemeColor a, ThemeColor over, double amount)
{
    const auto top = channels(a);
    const auto bottom = channels(over);
    const auto channel = [&](int i) { return bottom[i] + amount * (top[i] - bottom[i]); };
    return fromChannels(channel(0), channel(1), channel(2));
}

double luminance(ThemeColor color)
{
    const auto c = channels(color);
    return 0.2126 * linear(c[0]) + 0.7152 * linear(c[1]) + 0.0722 * linear(c[2]);
}

ThemeColor scaleSaturation(ThemeColor color, double factor)
{
    if (factor == 1)
        return color;
    auto c = channels(color);
    for (double& channel : c)
        channel /= 255.0;
    const double high = std::max({c[0], c[1], c[2]});
    const double low = std::min({c[0], c[1], c[2]});
    if (high <= 0)
        return color;
    const double f = std::clamp(factor, 0.0, 1.0);
    // Raises the lowest channel towards the highest and rescales the middle one in proportion,
    // which keeps the hue. 0x804020 at 0.5 has high 128 and low 32, so the new low is 80, the
    // middle 64 becomes 96 and the result is 0x806050.
    const double newLow = high - (high - low) * f;
    for (double& channel : c)
        if (high != low)
            channel = (high - newLow) * ((channel - low) / (high - low)) + newLow;
    return fromChannels(c[0] * 255.0, c[1] * 255.0, c[2] * 255.0);
}

double contrastRatio(ThemeColor a, ThemeColor b) { return contrast(luminance(a), luminance(b)); }

ThemeColor legibleOver(ThemeColor ink, std::initializer_list<ThemeColor> grounds, ThemeColor toward, double ratio)
{
    const auto reads = [&](ThemeColor colour) {
        return std::ranges::all_of(grounds, [&](ThemeColor ground) { return contrastRatio(colour, ground) >= ratio; });
    };
    // Step 0 tests the ink unmoved. Step 64 would be `toward` itself, which is returned below
    // without a test.
    for (int step = 0; step < 64; ++step) {
        const ThemeColor moved = mix(toward, ink, step / 64.0);
        if (reads(moved))
            return moved;
    }
    return toward;
}

ThemeColor textOnRGB(ThemeColor background)
{
    static const double darkTextLuminance = luminance(darkText);
    const double l = luminance(background);
    // White's luminance is 1.0, so it needs no computing. A tie goes to the dark text.
    return contrast(l, darkTextLuminance) >= contrast(l, 1.0) ? darkText : white;
}

} // namespace tarnwick::Theme
