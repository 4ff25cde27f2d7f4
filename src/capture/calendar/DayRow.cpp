/*
 * Derives a row's list id from its kind; the marker needs no meeting.
 */
#include "capture/calendar/DayRow.h"

using namespace Qt::StringLiterals;

namespace tarnwick {

QString DayRow::id() const
{
    if (const AllDay* row = allDay())
        return u"all-"_s + row->meeting.id;
    if (const Event* row = event())
        return row->block.meeting.id;
    return u"now"_s;
}

} // namespace tarnwick
