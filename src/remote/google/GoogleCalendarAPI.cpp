/*
 * Builds the Calendar request addresses and turns reply bodies into CalendarRef and Meeting
 * values. A body passes through object(), which throws for unreadable and error replies, then
 * items() takes its list, and calendar() or meeting() reads one entry at a time. An entry that
 * lacks something required comes back as nullopt and is skipped, so an event without an id does
 * not cost the rest of the list. Nothing is kept between calls.
 */
#include "remote/google/GoogleCalendarAPI.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "remote/google/GoogleAddress.h"
#include "remote/google/GoogleAuth.h"
#include "remote/google/GoogleJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::GoogleCalendarAPI {

namespace {

QByteArray rootText(const QUrl& root)
{
    return root.adjusted(QUrl::StripTrailingSlash).toEncoded();
}

// UTC makes the text end in "Z" instead of an offset such as "+01:00", whose "+" could be read as
// a space in a query: 10:30 at +01:00 is written as 09:30:00Z.
QByteArray instantText(const QDateTime& instant)
{
    return instant.toUTC().toString(Qt::ISODate).toLatin1();
}

using GoogleJson::text;

std::optional<QString> nonEmptyText(const QJsonObject& object, const QString& key)
{
    std::optional<QString> found = text(object, key);
    return found && !found->isEmpty() ? found : std::nullopt;
}

// An address of the reply, when the text makes one.
std::optional<QUrl> address(const std::optional<QString>& text)
{
    if (!text)
        return std::nullopt;
    // A relative text such as "meet/abc" also parses as a valid URL, so the scheme is checked as
    // well.
    const QUrl url(*text, QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? std::optional(url) : std::nullopt;
}

// The reply's "items" when it is a list of objects; anything else is none.
QList<QJsonObject> items(const QByteArray& body)
{
    // object() runs first, so an error reply throws here and is not mistaken for an empty list.
    return GoogleJson::objects(object(body).value(u"items"_s));
}

// A JSON value as it reads in a message: 404 for the number 404.
QString printed(const QJsonValue& value)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // QString::number(double) keeps six significant digits, so 1234567 would read
        // "1.23457e+06"; whole numbers go through qint64 instead. Below 1e15 a double holds whole
        // numbers exactly and the cast stays in range.
        return number == std::trunc(number) && std::abs(number) < 1e15 ? QString::number(qint64(number))
                                                                        : QString::number(number);
    }
    if (value.isString())
        return value.toString();
    if (value.isBool())
        return value.toBool() ? u"true"_s : u"false"_s;
    if (value.isArray())
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    if (value.isObject())
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    return value.isNull() ? u"null"_s : QString();
}

// An instant of the internet date-time form: a zone or "Z" is part of it.
std::optional<QDateTime> instant(const QString& text, Qt::DateFormat format)
{
    const QDateTime read = QDateTime::fromString(text, format);
    // Text without a zone is read as local time and would mean another instant on another
    // computer, so an ending of "09:30:00" is refused while "09:30:00Z" and "09:30:00+01:00" pass.
    if (!read.isValid() || read.timeSpec() == Qt::LocalTime)
        return std::nullopt;
    return read;
}

} // namespace

QUrl root(const Defaults& defaults)
{
    const std::optional<QUrl> base = safeGoogleAddress(defaults.text(QString(kBaseKey)).value_or(QString()));
    return base.value_or(QUrl(u"https://www.googleapis.com/calendar/v3"_s));
}

QUrl calendarListURL(const QUrl& root)
{
    return QUrl::fromEncoded(rootText(root) + "/users/me/calendarList?minAccessRole=reader&maxResults=250",
                             QUrl::StrictMode);
}

QUrl eventsURL(const QUrl& root, const QString& calendarID, const QDateTime& from, const QDateTime& to)
{
    // toPercentEncoding also escapes "/", "?" and "#", which would otherwise end the path segment
    // or the path: the id "a/b#c" becomes "a%2Fb%23c". The API accepts orderBy=startTime only
    // together with singleEvents=true.
    return QUrl::fromEncoded(rootText(root) + "/calendars/" + QUrl::toPercentEncoding(calendarID)
                                 + "/events?singleEvents=true&orderBy=startTime&timeMin=" + instantText(from)
                                 + "&timeMax=" + instantText(to) + "&maxResults=250",
                             QUrl::StrictMode);
}

QJsonObject object(const QByteArray& body)
{
    QJsonParseError parsing;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parsing);
    if (parsing.error != QJsonParseError::NoError || !document.isObject())
        throw GoogleAuth::Failure::server(localized(u"Google Calendar sent an unreadable reply."_s));
    const QJsonObject reply = document.object();
    const QJsonValue error = reply.value(u"error"_s);
    // The body decides here, not the HTTP status; an "error" that is no object passes as an
    // ordinary reply. Code 404 without a message gives "Google Calendar: error 404".
    if (error.isObject()) {
        const QJsonObject details = error.toObject();
        const std::optional<QString> message = text(details, u"message"_s);
        const QJsonValue code = details.value(u"code"_s);
        throw GoogleAuth::Failure::server(
            localized(u"Google Calendar: "_s)
            + (message ? *message : u"error "_s + (code.isUndefined() ? QString() : printed(code))));
    }
    return reply;
}

QList<CalendarRef> calendars(const QByteArray& body)
{
    QList<CalendarRef> found;
    for (const QJsonObject& entry : items(body)) {
        if (std::optional<CalendarRef> each = calendar(entry))
            found.append(std::move(*each));
    }
    return found;
}

std::optional<CalendarRef> calendar(const QJsonObject& entry)
{
    const std::optional<QString> id = text(entry, u"id"_s);
    const QJsonValue selected = entry.value(u"selected"_s);
    const QJsonValue hidden = entry.value(u"hidden"_s);
    // "selected" must be present and true, while "hidden" counts only when it is true; an entry
    // with neither is left out.
    if (!id || !selected.isBool() || !selected.toBool() || (hidden.isBool() && hidden.toBool()))
        return std::nullopt;
    const QString name = text(entry, u"summaryOverride"_s).value_or(text(entry, u"summary"_s).value_or(*id));
    const std::optional<QString> background = text(entry, u"backgroundColor"_s);
    return CalendarRef{*id, name, background ? hexColor(*background) : std::nullopt};
}

QList<Meeting> meetings(const QByteArray& body, const QString& calendar, const std::optional<QString>& color)
{
    QList<Meeting> found;
    for (const QJsonObject& event : items(body)) {
        if (std::optional<Meeting> each = meeting(event, calendar, color))
            found.append(std::move(*each));
    }
    return found;
}

std::optional<Meeting> meeting(const QJsonObject& event, const QString& calendar, const std::optional<QString>& color)
{
    // A missing status is an empty optional, which never equals "cancelled", so such an event goes
    // on.
    if (text(event, u"status"_s) == u"cancelled"_s)
        return std::nullopt;
    const std::optional<QString> id = text(event, u"id"_s);
    const QJsonValue startValue = event.value(u"start"_s);
    const QJsonValue endValue = event.value(u"end"_s);
    if (!id || !startValue.isObject() || !endValue.isObject())
        return std::nullopt;
    const std::optional<EventTime> start = date(startValue.toObject());
    const std::optional<EventTime> end = date(endValue.toObject());
    if (!start || !end)
        return std::nullopt;

    // hangoutLink is the fallback. The first "video" entry point replaces it when its uri makes an
    // address; the loop stops there either way, so later video entries are not looked at.
    std::optional<QUrl> video = address(text(event, u"hangoutLink"_s));
    const QJsonValue conference = event.value(u"conferenceData"_s);
    if (conference.isObject() && conference.toObject().value(u"entryPoints"_s).isArray()) {
        for (const QJsonValue entry : conference.toObject().value(u"entryPoints"_s).toArray()) {
            if (entry.isObject() && text(entry.toObject(), u"entryPointType"_s) == u"video"_s) {
                if (const std::optional<QUrl> uri = address(text(entry.toObject(), u"uri"_s)))
                    video = uri;
                break;
            }
        }
    }

    Meeting made;
    made.id = *id;
    made.title = nonEmptyText(event, u"summary"_s).value_or(Meeting::untitled());
    made.start = start->instant;
    made.end = end->instant;
    made.isAllDay = start->isAllDay;
    const QJsonArray attendees = event.value(u"attendees"_s).toArray();
    for (const QJsonValue attendee : attendees) {
        if (attendee.isObject() && attendee.toObject().value(u"self"_s).toBool()) {
            made.declined = text(attendee.toObject(), u"responseStatus"_s) == u"declined"_s;
            break;
        }
    }
    // The organizer goes in first and so leads the names; addPerson() drops the same name when it
    // comes again among the attendees, and ignores the empty object that a missing organizer
    // gives.
    addPerson(event.value(u"organizer"_s).toObject(), made.attendees);
    for (const QJsonValue attendee : attendees)
        addPerson(attendee.toObject(), made.attendees);

    const std::optional<QString> description = text(event, u"description"_s);
    if (description) {
        const QString notes = Meeting::plainText(*description).trimmed();
        if (!notes.isEmpty())
            made.notes = notes;
    }
    made.location = nonEmptyText(event, u"location"_s);
    made.link = MeetingLink::choose(video, std::nullopt, text(event, u"location"_s), description);
    made.webURL = address(text(event, u"htmlLink"_s));
    made.calendar = calendar;
    made.colorHex = color;
    return made;
}

std::optional<EventTime> date(const QJsonObject& time)
{
    // A "dateTime" text settles the matter: when it cannot be read the result is none, even if a
    // "date" is there too.
    if (const std::optional<QString> dateTime = text(time, u"dateTime"_s)) {
        std::optional<QDateTime> read = instant(*dateTime, Qt::ISODate);
        if (!read)
            read = instant(*dateTime, Qt::ISODateWithMs);
        return read ? std::optional(EventTime{*read, false}) : std::nullopt;
    }
    if (const std::optional<QString> day = text(time, u"date"_s)) {
        const QDate read = QDate::fromString(*day, u"yyyy-MM-dd"_s);
        if (!read.isValid())
            return std::nullopt;
        // startOfDay() gives the first moment that exists on that day in the local zone, which is
        // later than 00:00 where a clock change skips midnight.
        return EventTime{read.startOfDay(), true};
    }
    return std::nullopt;
}

void addPerson(const QJsonObject& person, QStringList& names)
{
    if (person.isEmpty() || person.value(u"self"_s).toBool())
        return;
    const std::optional<QString> name = nonEmptyText(person, u"displayName"_s) ? nonEmptyText(person, u"displayName"_s)
                                                                                : text(person, u"email"_s);
    // contains() compares exactly, so the list keeps the order of first appearance and two people
    // with the same display name appear once.
    if (name && !names.contains(*name))
        names.append(*name);
}

std::optional<QString> hexColor(const QString& text)
{
    if (text.size() != 7 || text.front() != u'#')
        return std::nullopt;
    // The spelled-out ranges accept ASCII characters only: "#1a2b3c" passes and becomes "#1A2B3C",
    // "#12345g" does not.
    for (const QChar each : QStringView(text).mid(1)) {
        if (!((each >= u'0' && each <= u'9') || (each >= u'a' && each <= u'f') || (each >= u'A' && each <= u'F')))
            return std::nullopt;
    }
    return text.toUpper();
}

} // namespace tarnwick::GoogleCalendarAPI
