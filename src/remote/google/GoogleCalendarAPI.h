#pragma once

#include "remote/google/Meeting.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <chrono>
#include <optional>

namespace tarnwick {

class Defaults;

// The Google Calendar API v3 as addresses and replies: the calendars the
// user shows and the events of one of them in a time window, read into
// meetings. Sends nothing: the requests go through
// GoogleSession::authorizedData, and the bodies come back here whatever
// their status. Every failure is GoogleAuth::Failure (server) with the
// user's sentence. Pure functions, any thread.
namespace GoogleCalendarAPI {

// A calendar of the account that the user shows.
struct CalendarRef {
    QString id;
    QString name; // the user's own name for it, else its title, else its id
    std::optional<QString> color; // "#RRGGBB", upper case

    bool operator==(const CalendarRef&) const = default;
};

// The setting naming the API's base address; https, or http on the
// loopback address only (the requests carry the bearer token), else the
// published "https://www.googleapis.com/calendar/v3".
inline constexpr QLatin1StringView kBaseKey{"googleCalendarBase"};
QUrl root(const Defaults& defaults);

// How long each request may take.
inline constexpr std::chrono::seconds kRequestTimeout{60};

// The calendars the user can at least read, 250 at most.
QUrl calendarListURL(const QUrl& root);
// The single occurrences of a calendar's events from `from` to `to`, by
// start time, 250 at most. The id is one path segment, whatever it holds.
QUrl eventsURL(const QUrl& root, const QString& calendarID, const QDateTime& from, const QDateTime& to);

// The reply as a JSON object; throws for one that is none ("Google Calendar
// sent an unreadable reply.") or that holds an "error" object ("Google
// Calendar: " and its message, or "error " and its code).
QJsonObject object(const QByteArray& body);

// The calendars of a list reply, in its order: those selected and not
// hidden.
QList<CalendarRef> calendars(const QByteArray& body);
std::optional<CalendarRef> calendar(const QJsonObject& entry);

// The meetings of an events reply, in its order; cancelled events and those
// without an id or readable times are left out.
QList<Meeting> meetings(const QByteArray& body, const QString& calendar, const std::optional<QString>& color);
std::optional<Meeting> meeting(const QJsonObject& event, const QString& calendar, const std::optional<QString>& color);

// A "start" or "end" object: "dateTime" with or without fractional seconds
// and with its zone, or else "date" as local midnight (all-day).
struct EventTime {
    QDateTime instant;
    bool isAllDay = false;
};
std::optional<EventTime> date(const QJsonObject& time);

// Appends the name of an organiser or attendee (its display name, else its
// address) unless it is the user or already listed.
void addPerson(const QJsonObject& person, QStringList& names);

// `text` upper-cased when it is "#" and six hexadecimal digits.
std::optional<QString> hexColor(const QString& text);

} // namespace GoogleCalendarAPI

} // namespace tarnwick
