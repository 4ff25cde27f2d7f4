#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// iCalendar data (RFC 5545) as the occurrences of its events in a time
// window, read with libical: the format the desktop's calendar service
// keeps its calendars in and calendar sites publish.
//
// Contract:
// - Repeating events are expanded (RRULE, RDATE, EXDATE); an occurrence
//   that a RECURRENCE-ID copy replaces is that copy. An occurrence belongs
//   to the window when it ends after its first instant and starts before
//   its last.
// - Times go through the zones of the data (its VTIMEZONE, else the
//   system's zone of that name) to instants; a time without a zone and a
//   date (all-day) are local time.
// - Cancelled events and those without a start are left out. A rule
//   without a count is followed from the window on; the rules of one
//   calendar give at most kMaxSteps occurrences in all and one event at most
//   kMaxOccurrences, so no data keeps a reader busy for long or fills its
//   memory.
// Pure, any thread.
namespace tarnwick::IcsCalendar {

inline constexpr int kMaxSteps = 1'000'000;
inline constexpr int kMaxOccurrences = 1'000;

// A colour in sRGB's components, which a wide-gamut colour may take past 0
// and 1.
struct Rgb {
    double red = 0;
    double green = 0;
    double blue = 0;

    bool operator==(const Rgb&) const = default;
};

struct Person {
    QString name;    // CN, may be empty
    QString address; // the mail address without "mailto:", may be empty
    // PARTSTAT in upper case ("DECLINED"); empty when not given.
    QString participation;

    bool operator==(const Person&) const = default;
};

struct Occurrence {
    QString uid;
    QString summary;
    QDateTime start;
    QDateTime end;
    bool isAllDay = false;
    std::optional<QString> url;
    std::optional<QString> location;
    std::optional<QString> description;
    std::optional<Person> organizer;
    QList<Person> attendees;
    std::optional<Rgb> color; // the event's own COLOR
};

struct Calendar {
    // NAME, else X-WR-CALNAME.
    std::optional<QString> name;
    // COLOR, else the calendar colour writers add as X-APPLE-CALENDAR-COLOR
    // or X-OUTLOOK-COLOR.
    std::optional<Rgb> color;
    QList<Occurrence> occurrences;
};

// None when the data is no iCalendar object.
std::optional<Calendar> read(const QByteArray& data, const QDateTime& from, const QDateTime& to);

// A colour as calendars write it: "#RGB", "#RRGGBB", "#RRGGBBAA", a CSS
// colour name, or CSS "color(srgb r g b)" and "color(display-p3 r g b)".
std::optional<Rgb> color(const QString& text);

} // namespace tarnwick::IcsCalendar
