/*
 * Turns hex and CMYK colours into values that can be compared. Hex text is decoded to sRGB
 * channels, then taken through linear light and XYZ to Lab, and the text form of deltaE sends both
 * colours along that path before measuring. CMYK lists are compared ink by ink, judged for
 * neutrality, or turned into a hex that lab accepts.
 */
#include "checks/brand/BrandGuide.h"

#include "platform/text/Trimming.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

double linear(double value)
{
    // Undoes the sRGB transfer curve for a channel of 0 to 1; near black a straight line replaces
    // the power.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double labCurve(double t)
{
    // The straight segment gives 16/116 at 0, so black ends with L = 116 * 16/116 - 16 = 0.
    return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0;
}

} // namespace

std::optional<BrandGuide::Lab> BrandGuide::lab(const QString& hex)
{
    const QString text = trimmedOfSpacesAndTabs(hex);
    const qsizetype begin = text.startsWith(u'#') ? 1 : 0;
    if (text.size() - begin != 6)
        return std::nullopt;
    uint value = 0;
    for (const QChar character : QStringView(text).sliced(begin)) {
        const char16_t unit = character.unicode();
        // Only ASCII digits and letters count; -1 marks anything else, a second "#" included.
        const int digit = unit >= u'0' && unit <= u'9'   ? unit - u'0'
                          : unit >= u'a' && unit <= u'f' ? unit - u'a' + 10
                          : unit >= u'A' && unit <= u'F' ? unit - u'A' + 10
                                                         : -1;
        if (digit < 0)
            return std::nullopt;
        value = value << 4 | uint(digit);
    }
    const double red = linear(double((value >> 16) & 0xFF) / 255.0);
    const double green = linear(double((value >> 8) & 0xFF) / 255.0);
    const double blue = linear(double(value & 0xFF) / 255.0);
    // Dividing by the white's X and Z (its Y is 1) brings white to about 1 on each axis, hence L
    // 100 with a and b near 0.
    const double x = (0.4124 * red + 0.3576 * green + 0.1805 * blue) / 0.95047;
    const double y = 0.2126 * red + 0.7152 * green + 0.0722 * blue;
    const double z = (0.0193 * red + 0.1192 * green + 0.9505 * blue) / 1.08883;
    const double fx = labCurve(x);
    const double fy = labCurve(y);
    const double fz = labCurve(z);
    return Lab{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double BrandGuide::deltaE(const Lab& first, const Lab& second)
{
    return std::hypot(first.L - second.L, first.a - second.a, first.b - second.b);
}

std::optional<double> BrandGuide::deltaE(const QString& first, const QString& second)
{
    const std::optional<Lab> one = lab(first);
    const std::optional<Lab> other = lab(second);
    if (!one || !other)
        return std::nullopt;
    return deltaE(*one, *other);
}

QString BrandGuide::hex(const QList<qint64>& cmyk)
{
    if (cmyk.size() < 4)
        return QStringLiteral("#000000");
    const auto share = [&](qsizetype ink) { return 1.0 - double(std::clamp<qint64>(cmyk[ink], 0, 100)) / 100.0; };
    const double black = share(3);
    // For 0, 50, 100, 20 black is 0.8, so the channels are 204, 102 and 0: "#CC6600".
    const auto channel = [&](qsizetype ink) { return int(std::round(share(ink) * black * 255.0)); };
    return QString::asprintf("#%02X%02X%02X", channel(0), channel(1), channel(2));
}

qint64 BrandGuide::cmykDistance(const QList<qint64>& first, const QList<qint64>& second)
{
    if (first.size() < 4 || second.size() < 4)
        return 999;
    qint64 largest = 0;
    for (qsizetype ink = 0; ink < 4; ++ink) {
        // In reals: hand-edited values may lie anywhere; a difference beyond any tolerance stays beyond it.
        const double difference = std::min(std::abs(double(first[ink]) - double(second[ink])), 9e18);
        // The cap lies below 2^63, about 9.22e18, so the conversion to qint64 stays in range.
        largest = std::max(largest, qint64(difference));
    }
    return largest;
}

bool BrandGuide::isNeutral(const QList<qint64>& cmyk)
{
    if (cmyk.size() < 4)
        return true;
    const qint64 high = std::max({cmyk[0], cmyk[1], cmyk[2]});
    const qint64 low = std::min({cmyk[0], cmyk[1], cmyk[2]});
    // With next to no C, M and Y the colour is neutral whatever K holds.
    if (high < 9)
        return true;
    // In reals, whatever hand-edited values hold.
    return double(high) - double(low) <= 8 && cmyk[3] >= 50;
}

} // namespace tarnwick
