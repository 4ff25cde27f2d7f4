#pragma once

#include "capture/calendar/DayBlock.h"
#include "remote/google/Meeting.h"

#include <QString>

#include <variant>

namespace tarnwick {

// One row of the day calendar: an all-day meeting, a timed meeting's block,
// or the marker of the present, and where it stands against the present.
// A plain value, compared by kind, payload and time.
struct DayRow {
    struct AllDay {
        Meeting meeting;
        bool operator==(const AllDay&) const = default;
    };
    struct Event {
        DayBlock block;
        bool operator==(const Event&) const = default;
    };
    struct Now {
        bool operator==(const Now&) const = default;
    };
    using Kind = std::variant<AllDay, Event, Now>;

    enum class Time { past, current, upcoming };

    Kind kind;
    Time time = Time::current;

    const AllDay* allDay() const { return std::get_if<AllDay>(&kind); }
    const Event* event() const { return std::get_if<Event>(&kind); }
    bool isNow() const { return std::holds_alternative<Now>(kind); }

    // "all-" and the meeting's id, the meeting's id, or "now": what tells
    // rows apart in a list.
    QString id() const;

    bool operator==(const DayRow&) const = default;
};

} // namespace tarnwick
