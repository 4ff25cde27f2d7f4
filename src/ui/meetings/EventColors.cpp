/*
 * Picks a meeting's colours from its colorHex, and falls back to the theme when that is absent or
 * DayCalendar gets no value from it.
 */
#include "ui/meetings/EventColors.h"

#include "capture/calendar/DayCalendar.h"
#include "core/theme/ThemeRoles.h"

namespace tarnwick::EventColors {

QColor eventColor(const Meeting& meeting)
{
    if (meeting.colorHex) {
        if (const std::optional<DayCalendar::Rgb> rgb = DayCalendar::rgb(*meeting.colorHex))
            return QColor::fromRgbF(float(rgb->red), float(rgb->green), float(rgb->blue));
    }
    return Theme::accent();
}

QColor iconColor(const Meeting& meeting)
{
    if (meeting.colorHex) {
        if (const std::optional<double> lum = DayCalendar::luminance(*meeting.colorHex)) {
            // The WCAG contrast ratio, with black at luminance 0 and white at 1. A luminance of
            // 0.5 gives 11 against 1.9, so black; 0.1 gives 3 against 7, so white.
            const double againstBlack = (*lum + 0.05) / 0.05;
            const double againstWhite = 1.05 / (*lum + 0.05);
            return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
        }
    }
    return rgbColor(Theme::onAccentRGB());
}

} // namespace tarnwick::EventColors
