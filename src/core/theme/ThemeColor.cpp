/*
 * Converts colours to and from hexadecimal text, and fractions to channel bytes.
 */
#include "core/theme/ThemeColor.h"

#include <algorithm>
#include <cmath>

namespace tarnwick {

QString hexText(ThemeColor color)
{
    // Padding restores leading zeros that number() drops: 0x0F6FC8 yields "F6FC8" and then
    // "#0F6FC8".
    return u'#' + QString::number(color & 0xFFFFFFu, 16).toUpper().rightJustified(6, u'0');
}

std::optional<ThemeColor> parseHex(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    if (text.startsWith(u'#'))
        text = text.sliced(1);
    // Checked before the loop, so six digits fill at most 24 bits and the sum below cannot
    // overflow.
    if (text.size() != 6)
        return std::nullopt;
    ThemeColor color = 0;
    for (const QChar character : text) {
        const char16_t c = character.unicode();
        const int digit = (c >= u'0' && c <= u'9') ? c - u'0'
            : (c >= u'a' && c <= u'f')             ? c - u'a' + 10
            : (c >= u'A' && c <= u'F')             ? c - u'A' + 10
                                                   : -1;
        if (digit < 0)
            return std::nullopt;
        color = color * 16 + ThemeColor(digit);
    }
    return color;
}

int channelByte(double fraction)
{
    // Clamping first keeps the result within 0 to 255; 0.5 gives 127.5 and so 128.
    return int(std::round(std::clamp(fraction, 0.0, 1.0) * 255.0));
}

} // namespace tarnwick
