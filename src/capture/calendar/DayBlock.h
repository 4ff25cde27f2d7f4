#pragma once

#include "remote/google/Meeting.h"

#include <QDateTime>
#include <QString>

namespace tarnwick {

// A timed meeting placed on one day: its times clipped to the day, the
// record whole. Identified by the meeting's id. A plain value.
struct DayBlock {
    Meeting meeting;
    QDateTime start; // the meeting's start, or the day's start if it began earlier
    QDateTime end;   // the meeting's end, or the next day's start if it ends later

    const QString& id() const { return meeting.id; }
    bool operator==(const DayBlock&) const = default;
};

} // namespace tarnwick
