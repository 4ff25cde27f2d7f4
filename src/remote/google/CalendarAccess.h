#pragma once

#include <functional>

namespace tarnwick {

// Whether the program may read the desktop's calendars. No calendar service
// answers on this desktop, so the standard answer is that nobody was asked.
struct CalendarAccess {
    enum class Status { notDetermined, restricted, denied, fullAccess };

    std::function<Status()> status;

    static CalendarAccess standard()
    {
        return {[] { return Status::notDetermined; }};
    }
};

} // namespace tarnwick
