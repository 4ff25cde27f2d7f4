/*
 * Sorts the upcoming meetings by start and splits them into two lists, using the calendar day of
 * `now` in the given zone.
 */
#include "ui/meetings/MeetingDays.h"

#include <algorithm>

namespace tarnwick {

MeetingDays MeetingDays::of(const QList<Meeting>& meetings, const QDateTime& now, const QTimeZone& zone)
{
    MeetingDays days;
    days.upcoming = Meeting::upcoming(meetings, now);
    std::stable_sort(days.upcoming.begin(), days.upcoming.end(), [](const Meeting& first, const Meeting& second) {
        if (first.start != second.start)
            return first.start < second.start;
        // Equal starts are ordered by the id's code points, which gives a fixed order that does
        // not depend on locale.
        return first.id.toUcs4() < second.id.toUcs4();
    });
    const QDate day = now.toTimeZone(zone).date();
    for (const Meeting& meeting : std::as_const(days.upcoming)) {
        // The second test keeps a meeting under way in today's list, such as one begun at 23:30
        // yesterday.
        if (meeting.start.toTimeZone(zone).date() == day || meeting.start < now)
            days.today.append(meeting);
    }
    for (const Meeting& meeting : std::as_const(days.upcoming)) {
        // Takes whatever is left without a date test, so Meeting::upcoming decides how far ahead
        // this list reaches.
        if (!days.today.contains(meeting))
            days.tomorrow.append(meeting);
    }
    return days;
}

} // namespace tarnwick
