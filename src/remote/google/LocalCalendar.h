#pragma once

#include "platform/calendar/IcsCalendar.h"
#include "remote/google/Meeting.h"

#include <QDateTime>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace tarnwick {

class Defaults;

// The desktop's own calendars as meetings: the iCalendar files the
// desktop's calendar service keeps for its local and cached calendars, and
// the files and web addresses the user lists.
//
// Contract:
// - Sources, in this order: each "<folder>/calendar.ics" under
//   "$XDG_DATA_HOME/evolution/calendar/" and then
//   "$XDG_CACHE_HOME/evolution/calendar/" (folders by name), then the
//   entries of the setting "calendarFiles": a path, or an https address
//   (http only on the loopback address).
// - A file is read only when it is a regular file of at most kFileLimit
//   bytes; an address through Http::send (kRequestTimeout, no redirects,
//   Http::kAnswerLimit). A source that cannot be read or is no iCalendar
//   gives nothing, and the others still count.
// - "The user" is the mail address of the setting "calendarAddress"
//   (compared without regard to case): an event they declined is declined,
//   and they are never among its attendees.
// - The calendar's name is its NAME (or X-WR-CALNAME), else the service's
//   display name of the folder, else the file's or folder's name; its
//   colour the calendar's, else the service's, else the event's own.
namespace LocalCalendar {

inline constexpr QLatin1StringView kFilesKey{"calendarFiles"};
inline constexpr QLatin1StringView kAddressKey{"calendarAddress"};
inline constexpr qint64 kFileLimit = qint64(16) << 20;
inline constexpr std::chrono::seconds kRequestTimeout{30};

struct Source {
    std::optional<QString> path{}; // a local file, as path text
    std::optional<QUrl> url{};     // or a web address
    // The name and colour the calendar service keeps for the folder.
    std::optional<QString> name{};
    std::optional<QString> color{};

    bool operator==(const Source&) const = default;
};

// Blocking (lists folders): off the main thread.
QList<Source> sources(const QStringList& settingEntries);

// Whether at least one source is there to read: an address, or a file
// that is a regular file. Blocking, but only a status per file.
bool hasSource(const Defaults& defaults);

// The meetings of every source that overlap from..to. Nothing is read
// when there is no source. Main thread.
QCoro::Task<QList<Meeting>> meetings(const Defaults& defaults, const QDateTime& from, const QDateTime& to);

// One calendar's occurrences as meetings; `fallbackName` names a calendar
// without a name of its own.
QList<Meeting> meetings(const IcsCalendar::Calendar& calendar, const Source& source, const QString& fallbackName,
                        const QString& user);
std::optional<Meeting> meeting(const IcsCalendar::Occurrence& occurrence, const QString& calendar,
                               const std::optional<QString>& color, const QString& user);
// The organiser when it is not the user, then the attendees but the user,
// each by name (else address), no repeats.
QStringList attendees(const IcsCalendar::Occurrence& occurrence, const QString& user);
// "#RRGGBB", each component clamped to 0…1 and rounded half away from zero.
QString hexColor(const IcsCalendar::Rgb& color);

} // namespace LocalCalendar

} // namespace tarnwick
