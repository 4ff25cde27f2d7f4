#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <compare>
#include <optional>

namespace tarnwick {

// A task's due day: a calendar day without time or zone, as Google Tasks
// writes it. The day may lie beyond its month's end (2024-02-31): Google
// keeps such a day, and the arithmetic below rolls it into the next month.
// Ordered by year, month, day. Plain value, any thread.
struct DueDay {
    qint64 year = 1970;
    qint64 month = 1;
    qint64 day = 1;

    auto operator<=>(const DueDay&) const = default;

    // The day of an RFC 3339 date or date-time as written, whatever the zone
    // after it: its first ten characters must be "YYYY-MM-DD" in digits, a
    // month of 1 to 12 and a day of 1 to 31; else none.
    static std::optional<DueDay> fromRfc3339(const QString& text);
    // The day `moment` falls on in `zone`.
    static DueDay of(const QDateTime& moment, const QTimeZone& zone);

    // 12:00 of the day in `zone` (away from any change of the clocks); the
    // distant past when the day cannot be a date.
    QDateTime noon(const QTimeZone& zone) const;
    // Whole days from `from` to `to`, negative when `to` is earlier; 0 when
    // either cannot be a date.
    static qint64 days(const DueDay& from, const DueDay& to);

    // "Yest.", "Today", "Tmrw" for the days around `today`, else the month's
    // abbreviation and the day in English ("Mar 5"), with " ’23" when the
    // year is not today's.
    QString label(const DueDay& today, const QTimeZone& zone) const;
};

} // namespace tarnwick
