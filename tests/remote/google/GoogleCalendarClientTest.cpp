/*
 * Covers the reading of Google Calendar, first the pure parts (addresses, base setting, colours)
 * and then whole replies served by a local HTTP server. In those later tests a signed-in session
 * fetches the body with its bearer token, and the body alone goes to the reader for calendars or
 * for meetings. Both readers leave out single items they can't use, but throw a
 * GoogleAuth::Failure when the reply as a whole is unreadable or holds an error object. The base
 * setting must point at the local server before anything is fetched.
 */
#include "remote/google/GoogleCalendarAPI.h"

#include "remote/google/GoogleSignedIn.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Answer = LoopbackHttpServer::Answer;

// A fixed offset of two hours, not a named zone, keeps the window the same on any machine.
// Midnight on 1 June is therefore 22:00 UTC on 31 May in the address below.
const QDateTime kFrom(QDate(2026, 6, 1), QTime(0, 0), QTimeZone(2 * 3600));
const QDateTime kTo(QDate(2026, 6, 3), QTime(0, 0), QTimeZone(2 * 3600));

TEST(GoogleCalendarClient, AddressesNameTheCalendarIdAsOnePathSegmentAndTheWindowInUtc)
{
    const QUrl root(u"https://www.googleapis.com/calendar/v3"_s);
    EXPECT_EQ(GoogleCalendarAPI::calendarListURL(root).toString(QUrl::FullyEncoded),
              u"https://www.googleapis.com/calendar/v3/users/me/calendarList?minAccessRole=reader&maxResults=250"_s);
    // An unencoded slash in the id would start a new path segment and a "#" would cut the rest off
    // as a fragment, so both are escaped, as are the blank and the "@". Google accepts
    // orderBy=startTime only together with singleEvents=true, so the two belong together.
    EXPECT_EQ(GoogleCalendarAPI::eventsURL(root, u"team/a#b c@group.calendar.google.com"_s, kFrom, kTo)
                  .toString(QUrl::FullyEncoded),
              u"https://www.googleapis.com/calendar/v3/calendars/team%2Fa%23b%20c%40group.calendar.google.com/events"
              "?singleEvents=true&orderBy=startTime&timeMin=2026-05-31T22:00:00Z&timeMax=2026-06-02T22:00:00Z"
              "&maxResults=250"_s);
}

TEST(GoogleCalendarClient, TheBaseSettingIsTakenOnlyWhereABearerTokenMayGo)
{
    const TempFolder folder;
    Defaults defaults(folder / u"settings.json"_s);
    const struct {
        QString setting;
        QString root;
    } cases[] = {
        {u"http://127.0.0.1:8080/calendar/v3"_s, u"http://127.0.0.1:8080/calendar/v3"_s},
        {u"https://calendar.example/v3"_s, u"https://calendar.example/v3"_s},
        {u"http://calendar.example/v3"_s, u"https://www.googleapis.com/calendar/v3"_s},
        {u"file:///tmp/v3"_s, u"https://www.googleapis.com/calendar/v3"_s},
    };
    for (const auto& each : cases) {
        defaults.set(QString(GoogleCalendarAPI::kBaseKey), each.setting);
        EXPECT_EQ(GoogleCalendarAPI::root(defaults).toString(), each.root) << each.setting.toStdString();
    }
}

TEST(GoogleCalendarClient, ColoursAreSixHexadecimalDigitsUpperCased)
{
    // The "#" and exactly six digits are required: three-digit colours are not expanded, and a
    // trailing line break is not trimmed away.
    EXPECT_EQ(GoogleCalendarAPI::hexColor(u"#9fc6e7"_s), u"#9FC6E7"_s);
    EXPECT_EQ(GoogleCalendarAPI::hexColor(u"9fc6e7"_s), std::nullopt);
    EXPECT_EQ(GoogleCalendarAPI::hexColor(u"#abc"_s), std::nullopt);
    EXPECT_EQ(GoogleCalendarAPI::hexColor(u"#9fc6e7\n"_s), std::nullopt);
    EXPECT_EQ(GoogleCalendarAPI::hexColor(u"#9fc6eg"_s), std::nullopt);
}

// Google's replies through the signed-in session, from a server on
// 127.0.0.1.
class GoogleCalendarReplies : public SignedInWorld {
protected:
    void SetUp() override
    {
        SignedInWorld::SetUp();
        // A skip in the base class's SetUp returns from that function only, so it has to be asked
        // about here before the server is used.
        if (IsSkipped())
            return;
        defaults.set(QString(GoogleCalendarAPI::kBaseKey), server.base().toString() + u"/calendar/v3"_s);
        server.answer("/token", refreshed("ya29.calendar"));
        startSignedIn();
    }

    QByteArray fetched(const QUrl& url)
    {
        // Runs the request to its end and hands on the body alone. The HTTP status is dropped, so
        // the readers have to recognise an error from the JSON.
        const GoogleSession::Reply reply = runTask(
            session.authorizedData({.url = url, .timeout = GoogleCalendarAPI::kRequestTimeout}));
        return reply.body;
    }

    // Read from the settings at each call, so it follows the base set in SetUp.
    QUrl root() const { return GoogleCalendarAPI::root(defaults); }

    QList<LoopbackHttpServer::Request> requestsUnder(const QByteArray& path) const
    {
        QList<LoopbackHttpServer::Request> found;
        for (const LoopbackHttpServer::Request& each : server.requests()) {
            // The recorded path is still percent-encoded and includes the query, so a prefix can
            // tell an escaped slash from a real one.
            if (each.path.startsWith(path))
                found.append(each);
        }
        return found;
    }
};

TEST_F(GoogleCalendarReplies, TheCalendarListKeepsSelectedCalendarsThatAreNotHidden)
{
    // A calendar needs a text id and a "selected" that is the boolean true, so the text "true" and
    // a missing flag both drop it. A missing "hidden" means visible.
    server.answer("/calendar/v3/users/me/calendarList*", Answer::json(R"({"items":[
        {"id":"a@group","summary":"Team","summaryOverride":"My team","selected":true,"backgroundColor":"#9fc6e7"},
        {"id":"b","summary":"Birthdays","selected":true,"backgroundColor":"9fc6e7"},
        {"id":"c","selected":true,"backgroundColor":"#abc"},
        {"id":"d","summary":"Not chosen"},
        {"id":"e","summary":"Hidden","selected":true,"hidden":true},
        {"id":"f","summary":"Off","selected":false},
        {"id":"g","summary":"Text flag","selected":"true"},
        {"id":7,"summary":"Numeric id","selected":true},
        {"id":"h","summaryOverride":"","summary":"Blank override","selected":true,"hidden":false}]})"));
    using Ref = GoogleCalendarAPI::CalendarRef;
    // The name is the override, else the summary, else the id, as for "c". An override that is
    // present but empty still wins, so "h" has an empty name and not "Blank override"; QString()
    // compares equal to any empty string. A malformed colour is dropped without losing its
    // calendar.
    const QList<Ref> expected{{u"a@group"_s, u"My team"_s, u"#9FC6E7"_s},
                              {u"b"_s, u"Birthdays"_s, std::nullopt},
                              {u"c"_s, u"c"_s, std::nullopt},
                              {u"h"_s, QString(), std::nullopt}};
    EXPECT_EQ(GoogleCalendarAPI::calendars(fetched(GoogleCalendarAPI::calendarListURL(root()))), expected);
    const QList<LoopbackHttpServer::Request> sent = requestsUnder("/calendar/v3/users/me/calendarList");
    // Must hold before the first request is looked at, and also shows that one fetch sends one
    // request.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, "/calendar/v3/users/me/calendarList?minAccessRole=reader&maxResults=250");
    EXPECT_EQ(sent[0].headers.value("authorization"), "Bearer ya29.calendar");
}

TEST_F(GoogleCalendarReplies, EventsBecomeMeetingsAndUnreadableOnesAreLeftOut)
{
    // Four of these are left out: e1 is cancelled, e3 has an unreadable dateTime and its plain
    // date is not used instead, one has no id, and e10 has a time without an offset, which names
    // no definite moment. A bad link, as in e8, costs the event its link and nothing more.
    server.answer("/calendar/v3/calendars/team%2Fa%23b/events*", Answer::json(R"({"items":[
        {"id":"e1","status":"cancelled","summary":"Gone","start":{"dateTime":"2026-06-01T08:00:00Z"},
         "end":{"dateTime":"2026-06-01T09:00:00Z"}},
        {"id":"e2","status":"confirmed","summary":"Planning","htmlLink":"https://calendar.google.com/event?eid=ZTI",
         "start":{"dateTime":"2026-06-01T09:00:00.500+02:00"},"end":{"dateTime":"2026-06-01T09:30:00.000+02:00"},
         "hangoutLink":"https://meet.google.com/abc-defg-hij",
         "conferenceData":{"entryPoints":[{"entryPointType":"phone","uri":"tel:+1-555-0100"},
                                          {"entryPointType":"video","uri":"https://us02web.zoom.us/j/123456789"}]},
         "location":"Room 4","description":"<b>Agenda</b><br>1. Intro&nbsp;"},
        {"id":"e3","summary":"Bad time","start":{"dateTime":"2026-06-01 09:00","date":"2026-06-01"},
         "end":{"date":"2026-06-02"}},
        {"id":"e4","start":{"date":"2026-06-02"},"end":{"date":"2026-06-03"}},
        {"id":"e5","summary":"Phone only","start":{"dateTime":"2026-06-01T10:00:00Z"},
         "end":{"dateTime":"2026-06-01T10:30:00Z"},"hangoutLink":"https://meet.google.com/abc-defg-hij",
         "conferenceData":{"entryPoints":[{"entryPointType":"phone","uri":"tel:+1-555-0100"}]}},
        {"id":"e6","summary":"","start":{"dateTime":"2026-06-01T11:00:00Z"},"end":{"dateTime":"2026-06-01T12:00:00Z"},
         "organizer":{"email":"bo@example.com","displayName":"Bo"},
         "attendees":[{"email":"ann@example.com","self":true,"responseStatus":"declined"},
                      {"email":"bo@example.com","displayName":"Bo","organizer":true},
                      {"email":"cy@example.com"},{"displayName":"","email":"dee@example.com"},{"displayName":7}],
         "description":"<p> </p><br>","location":""},
        {"id":"e7","summary":"Vendor call","start":{"dateTime":"2026-06-01T13:00:00Z"},
         "end":{"dateTime":"2026-06-01T13:30:00Z"},
         "conferenceData":{"entryPoints":[{"entryPointType":"video","uri":"https://video.example.org/r/1"}]}},
        {"id":"e8","summary":"Odd conference","start":{"dateTime":"2026-06-01T14:00:00Z"},
         "end":{"dateTime":"2026-06-01T14:30:00Z"},
         "conferenceData":{"entryPoints":[{"entryPointType":"video","uri":"file:///home/ann/run.desktop"}]}},
        {"summary":"No id","start":{"dateTime":"2026-06-01T15:00:00Z"},"end":{"dateTime":"2026-06-01T16:00:00Z"}},
        {"id":"e10","summary":"No zone","start":{"dateTime":"2026-06-01T09:00:00"},
         "end":{"dateTime":"2026-06-01T10:00:00"}}]})"));
    // The slash and "#" in the id have to reach the server escaped, or the answer set above would
    // not match the request.
    const QList<Meeting> meetings = GoogleCalendarAPI::meetings(
        fetched(GoogleCalendarAPI::eventsURL(root(), u"team/a#b"_s, kFrom, kTo)), u"Team"_s, u"#9FC6E7"_s);
    ASSERT_EQ(requestsUnder("/calendar/v3/calendars/team%2Fa%23b/events?").size(), 1)
        << "the id stays one segment of the path";

    QStringList ids;
    for (const Meeting& each : meetings)
        ids << each.id;
    // The checks below pick meetings by position, so this has to stop the test if one is missing
    // or out of order.
    ASSERT_EQ(ids, QStringList({u"e2"_s, u"e4"_s, u"e5"_s, u"e6"_s, u"e7"_s, u"e8"_s}));

    Meeting planning;
    planning.id = u"e2"_s;
    planning.title = u"Planning"_s;
    // 09:00:00.500 at +02:00 is 07:00:00.500 in UTC. The half second is added by hand to show that
    // fractions of a second are kept.
    planning.start = QDateTime::fromMSecsSinceEpoch(QDateTime(QDate(2026, 6, 1), QTime(7, 0), QTimeZone::utc())
                                                        .toMSecsSinceEpoch() + 500, QTimeZone::utc());
    planning.end = QDateTime(QDate(2026, 6, 1), QTime(7, 30), QTimeZone::utc());
    planning.link = MeetingLink{MeetingService::zoom, QUrl(u"https://us02web.zoom.us/j/123456789"_s)};
    planning.calendar = u"Team"_s;
    planning.location = u"Room 4"_s;
    // The blank before the line break stands where the closing bold tag was: tags turn into
    // spaces, a br into a new line, and the non-breaking space at the end is trimmed.
    planning.notes = u"Agenda \n1. Intro"_s;
    planning.webURL = QUrl(u"https://calendar.google.com/event?eid=ZTI"_s);
    planning.colorHex = u"#9FC6E7"_s;
    EXPECT_EQ(meetings[0], planning) << "the conference's video entry over the meeting link";

    const Meeting& holiday = meetings[1];
    EXPECT_TRUE(holiday.isAllDay);
    EXPECT_EQ(holiday.title, u"(No title)"_s);
    // An all-day event has dates and no zone, so it runs between midnights in the local zone of
    // the machine. The end is the day after the last one, as Google sends it: this event covers 2
    // June alone.
    EXPECT_EQ(holiday.start, QDate(2026, 6, 2).startOfDay());
    EXPECT_EQ(holiday.end, QDate(2026, 6, 3).startOfDay());

    EXPECT_EQ(meetings[2].link, (MeetingLink{MeetingService::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)}))
        << "a conference without a video entry keeps the meeting link";

    const Meeting& review = meetings[3];
    // Declined comes from the attendee marked as "self", who is then left out of the names. An
    // empty display name falls back to the address, and the entry with neither a usable name nor
    // an address is dropped. Bo is both organizer and attendee but is listed once.
    EXPECT_TRUE(review.declined);
    EXPECT_EQ(review.attendees, QStringList({u"Bo"_s, u"cy@example.com"_s, u"dee@example.com"_s}));
    // An empty summary counts as missing here, unlike the empty override in the calendar list.
    EXPECT_EQ(review.title, u"(No title)"_s);
    EXPECT_EQ(review.notes, std::nullopt) << "a description of tags and spaces only";
    EXPECT_EQ(review.location, std::nullopt);

    // A video address on an unknown host is kept as a link, with no service named.
    EXPECT_EQ(meetings[4].link, (MeetingLink{std::nullopt, QUrl(u"https://video.example.org/r/1"_s)}));
    EXPECT_FALSE(meetings[4].declined) << "no attendee is the user";
    EXPECT_EQ(meetings[5].link, std::nullopt) << "a conference address that is no web address is no link";
}

TEST_F(GoogleCalendarReplies, ErrorRepliesBecomeOneSentenceAndAReplyWithoutItemsIsEmpty)
{
    // An error counts only when it is an object. Its message is shown if there is one, else its
    // code, and with neither the sentence ends after "error " with its blank. An error that is a
    // plain text is ignored and the items are read; items that are not a list cause no failure
    // either.
    const struct {
        const char* name;
        Answer answer;
        std::optional<QString> failure;
    } cases[] = {
        {"not JSON", Answer::json("<html>Bad Gateway</html>", 502, "Bad Gateway"),
         u"Google Calendar sent an unreadable reply."_s},
        {"a list", Answer::json("[1,2]"), u"Google Calendar sent an unreadable reply."_s},
        {"403 with a message",
         Answer::json(R"({"error":{"code":403,"message":"The caller does not have permission"}})", 403, "Forbidden"),
         u"Google Calendar: The caller does not have permission"_s},
        {"404 with its code only", Answer::json(R"({"error":{"code":404}})", 404, "Not Found"),
         u"Google Calendar: error 404"_s},
        {"an error without code", Answer::json(R"({"error":{"status":"x"}})", 500, "Internal Server Error"),
         u"Google Calendar: error "_s},
        {"an error that is no object", Answer::json(R"({"error":"ignored","items":[{"id":"x","selected":true}]})"),
         std::nullopt},
        {"items of another type", Answer::json(R"({"items":{"id":"x"}})"), std::nullopt},
    };
    for (const auto& each : cases) {
        server.answer("/calendar/v3/users/me/calendarList*", each.answer);
        // Replies with status 403, 404, 500 and 502 arrive here like any other, so it is their
        // bodies that make the reader fail.
        const QByteArray body = fetched(GoogleCalendarAPI::calendarListURL(root()));
        std::optional<QString> failure;
        try {
            GoogleCalendarAPI::calendars(body);
        } catch (const GoogleAuth::Failure& thrown) {
            EXPECT_EQ(thrown.kind(), GoogleAuth::Failure::Kind::server) << each.name;
            failure = thrown.message();
        }
        EXPECT_EQ(failure, each.failure) << each.name;
        // Gives the same body to the events reader and compares only whether it throws. The items
        // in the table fit the calendar list, but an event without a start would merely be left
        // out and would not change the outcome.
        EXPECT_EQ(failure.has_value(), [&] {
            try {
                GoogleCalendarAPI::meetings(body, u"Team"_s, std::nullopt);
            } catch (const GoogleAuth::Failure&) {
                return true;
            }
            return false;
        }()) << each.name << ": the events reader reads replies alike";
    }
}

} // namespace
} // namespace tarnwick::test
