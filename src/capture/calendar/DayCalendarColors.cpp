/*
 * Parses a hexadecimal colour into channels from 0 to 1 and weighs them into a luminance. Text
 * that rgb() rejects has no luminance either.
 */
#include "capture/calendar/DayCalendar.h"

#include <cmath>

namespace tarnwick::DayCalendar {

std::optional<Rgb> rgb(const QString& hex)
{
    const QStringView digits = hex.startsWith(u'#') ? QStringView(hex).mid(1) : QStringView(hex);
    if (digits.size() != 6)
        return std::nullopt;
    // Checked digit by digit: the number parser would take "0x", signs and
    // spaces too.
    uint value = 0;
    for (const QChar each : digits) {
        const char16_t c = each.unicode();
        uint nibble;
        if (c >= u'0' && c <= u'9')
            nibble = c - u'0';
        else if (c >= u'a' && c <= u'f')
            nibble = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            nibble = c - u'A' + 10;
        else
            return std::nullopt;
        value = value << 4 | nibble;
    }
    // Red lies in the highest byte: "#FF8000" gives 255, 128 and 0, so 1, about 0.502 and 0.
    return Rgb{double(value >> 16 & 0xFF) / 255, double(value >> 8 & 0xFF) / 255, double(value & 0xFF) / 255};
}

std::optional<double> luminance(const QString& hex)
{
    const std::optional<Rgb> color = rgb(hex);
    if (!color)
        return std::nullopt;
    // The weights apply to linear light, so each channel's sRGB curve is undone first; they add up
    // to 1, which gives white 1.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(color->red) + 0.7152 * linear(color->green) + 0.0722 * linear(color->blue);
}

} // namespace tarnwick::DayCalendar
