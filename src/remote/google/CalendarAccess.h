#pragma once

#include <functional>

namespace tarnwick {

// Whether the program may read the desktop's calendars. The desktop asks
// nobody for calendar access: the calendars are the files LocalCalendar
// reads, so the standard answer is full access while at least one of them
// is there to read, and denied otherwise.
struct CalendarAccess {
    enum class Status { notDetermined, restricted, denied, fullAccess };

    std::function<Status()> status;

    static CalendarAccess standard();
};

} // namespace tarnwick
