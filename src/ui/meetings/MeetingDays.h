#pragma once

#include "remote/google/Meeting.h"

#include <QDateTime>
#include <QList>
#include <QTimeZone>

namespace tarnwick {

// The meetings list's two days, derived afresh at every evaluation from the
// centre's meetings and the time read then; nothing is kept.
//
// Contract:
// - `upcoming` is Meeting::upcoming (no all-day, declined or ended events)
//   ordered by start and, for the same start, by id in code-point order, so
//   two rows at one time keep a stable place whatever their titles.
// - `today` holds the upcoming meetings that start on now's calendar day in
//   `zone`, or before now (one begun yesterday and still running);
//   `tomorrow` the rest, less any meeting equal to one of today. Both keep
//   the order of `upcoming`.
// Any thread.
struct MeetingDays {
    QList<Meeting> upcoming;
    QList<Meeting> today;
    QList<Meeting> tomorrow;

    static MeetingDays of(const QList<Meeting>& meetings, const QDateTime& now,
                          const QTimeZone& zone = QTimeZone::systemTimeZone());
};

} // namespace tarnwick
