#pragma once

#include "platform/time/Clock.h"

#include <QString>

#include <functional>
#include <memory>

namespace tarnwick {

class AppState;
class MeetingCalendar;
class MeetingCenter;

// What the meeting views read and call: the meetings, the meeting settings
// with the Google sign-in, the clock their timelines go by, and the way to
// the settings window. The views keep no copy of any of it.
struct MeetingsContext {
    MeetingCenter& center;
    MeetingCalendar& calendar;
    std::shared_ptr<Clock> clock;
    // Opens the settings window at a section ("meetings").
    std::function<void(const QString& section)> openSettings;

    // The program's: the shared centre and settings, the system clock, the
    // settings window of `app`. Main thread.
    static MeetingsContext shared(AppState& app);
};

} // namespace tarnwick
