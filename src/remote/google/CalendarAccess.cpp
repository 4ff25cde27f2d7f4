/*
 * Answers the calendar access question by looking for a source anew at each status call.
 */
#include "remote/google/CalendarAccess.h"

#include "platform/store/Defaults.h"
#include "remote/google/LocalCalendar.h"

namespace tarnwick {

CalendarAccess CalendarAccess::standard()
{
    return {[] { return LocalCalendar::hasSource(Defaults::standard()) ? Status::fullAccess : Status::denied; }};
}

} // namespace tarnwick
