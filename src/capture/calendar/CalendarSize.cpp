/*
 * Turns the stored size into a value, its title and its row limit.
 */
#include "capture/calendar/CalendarSize.h"

#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

CalendarSize CalendarSize::stored(const std::optional<QString>& text)
{
    // A missing setting and an unknown text both end as shortDay.
    return text ? fromRawValue(*text).value_or(shortDay) : CalendarSize(shortDay);
}

QString CalendarSize::title() const
{
    switch (value_) {
    case shortDay: return localized(u"Short"_s);
    case mediumDay: return localized(u"Medium"_s);
    case longDay: return localized(u"Long"_s);
    }
    Q_UNREACHABLE();
}

int CalendarSize::rowLimit() const
{
    switch (value_) {
    case shortDay: return 3;
    case mediumDay: return 6;
    // Not a usable count: DayCalendar::window shows no events for 0 unless showAll is set.
    case longDay: return 0;
    }
    Q_UNREACHABLE();
}

} // namespace tarnwick
