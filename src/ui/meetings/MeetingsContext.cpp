/*
 * Binds the meeting views to the shared services; the settings callback captures `app` by
 * reference, so `app` must outlive each copy of it.
 */
#include "ui/meetings/MeetingsContext.h"

#include "remote/google/MeetingCalendar.h"
#include "remote/google/MeetingCenter.h"
#include "ui/settings/SettingsFrame.h"

namespace tarnwick {

MeetingsContext MeetingsContext::shared(AppState& app)
{
    return {MeetingCenter::shared(), MeetingCalendar::shared(), Clock::system(),
            [&app](const QString& section) { SettingsFrame::shared().show(app, section); }};
}

} // namespace tarnwick
