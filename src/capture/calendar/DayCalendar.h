#pragma once

#include "capture/calendar/DayBlock.h"
#include "capture/calendar/DayRow.h"
#include "remote/google/Meeting.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QUrl>

#include <optional>

// Today's meetings as the rows of the sidebar's day calendar, and the
// small texts, symbols and colours it draws them with. Pure functions of
// their arguments: no state, nothing read or written, nothing thrown; any
// thread. The card calls split, rows and window in turn at every redraw
// with the same present.
namespace tarnwick::DayCalendar {

struct Split {
    QList<Meeting> allDay; // by start, then title
    QList<DayBlock> blocks; // by start, then end, then title
};

// The meetings of the day in `zone` that holds `day`: those that start
// before the next day's start and end after the day's start (both strict),
// all-day ones apart, timed ones clipped to the day. Titles compare as
// plain text, not in the user's collation.
Split split(const QList<Meeting>& meetings, const QDateTime& day,
            const QTimeZone& zone = QTimeZone::systemTimeZone());

// The all-day rows (time current), then the blocks with the now row before
// the first that starts after `now` (after the last when none does). A block
// is past once its end is at or before now, current once its start is,
// upcoming otherwise. Without blocks there is no now row.
QList<DayRow> rows(const QList<Meeting>& allDay, const QList<DayBlock>& blocks, const QDateTime& now);

struct Window {
    QList<DayRow> rows;
    bool earlier = false; // events lie before the shown ones
    bool later = false;   // events lie after them
    bool operator==(const Window&) const = default;
};

// The rows to show: every all-day row, then `limit` events from the last
// that has ended (moved by `shift` events, held inside the day) with the
// now row among them when it falls inside. All-day rows and the now row do
// not count against the limit. `showAll` gives the rows back unchanged.
Window window(const QList<DayRow>& rows, int limit, bool showAll, int shift);

// The symbol name of a meeting's node: declined "xmark", all-day
// "sun.max.fill", with a call link "video.fill", with a place "mappin",
// alone "calendar", else "person.2.fill".
QString symbol(const Meeting& meeting);

// "45 mins", "1 hr", "1 hr 5 mins": whole minutes, halves away from zero,
// never below 0, in the localised count phrases.
QString durationText(double seconds);

// "next in " and the duration to the next start (at least a minute), or
// "nothing more today". Localised.
QString nextText(const QDateTime& now, const std::optional<QDateTime>& next);

struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;
    bool operator==(const Rgb&) const = default;
};

// Six hexadecimal digits, either case, after at most one "#"; none
// otherwise.
std::optional<Rgb> rgb(const QString& hex);
// WCAG 2.0 relative luminance, 0 for black to 1 for white.
std::optional<double> luminance(const QString& hex);

// The meeting's page in the calendar service, when it is one: an https
// address on Google Calendar's host. Anything else, as an invitation may
// carry, is none, so it is never opened.
std::optional<QUrl> calendarPage(const Meeting& meeting);

} // namespace tarnwick::DayCalendar
