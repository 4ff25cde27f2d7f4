/*
 * Checks how iCalendar data from files and addresses becomes the meetings of a fixed window. The
 * fixture writes calendars below a temporary home and lists further sources in the settings;
 * read() then runs the whole path from finding the sources to the finished meetings, which come in
 * the order of their sources. The last tests call IcsCalendar directly, for colours and for the
 * limits on recurrence rules.
 */
#include "remote/google/LocalCalendar.h"

#include "platform/store/Defaults.h"

#include "support/LoopbackHttpServer.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QTimeZone>

#include <sys/stat.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// The window runs from noon to noon, so that the midnights of 1, 2 and 3 June fall inside and no
// event here touches an edge.
const QDateTime kFrom(QDate(2026, 5, 31), QTime(12, 0), QTimeZone::utc());
const QDateTime kTo(QDate(2026, 6, 3), QTime(12, 0), QTimeZone::utc());

QDateTime utc(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 6, day), QTime(hour, minute), QTimeZone::utc());
}

// The start is part of the id, which keeps occurrences of one series apart; a moved occurrence
// gets its new start, not the one in its RECURRENCE-ID.
QString id(const QString& uid, const QDateTime& start)
{
    return uid + u'@' + QString::number(start.toSecsSinceEpoch());
}

// Central European time as calendar programs write it into their files.
const char kBerlin[] = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                                   "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                                   "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                                   "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
                                   "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                                   "END:VTIMEZONE\r\n";

QByteArray calendar(const QByteArray& head, const QByteArray& events)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tests//EN\r\n" + head + kBerlin + events
           + "END:VCALENDAR\r\n";
}

// A daily stand-up with its link in HTML notes, one day moved, one day
// left out and the first days before the window; a review the user
// declined; a meeting the user organised; a cancelled one; a day off.
const QByteArray kPersonal = calendar("", R"(BEGIN:VEVENT
UID:standup-1
DTSTART;TZID=Europe/Berlin:20260529T093000
DTEND;TZID=Europe/Berlin:20260529T094500
RRULE:FREQ=DAILY;COUNT=10
EXDATE;TZID=Europe/Berlin:20260602T093000
SUMMARY:Stand-up
DESCRIPTION:<p>Join: <a href="https://meet.google.com/abc-defg-hij">here</a></p>
LOCATION:
END:VEVENT
BEGIN:VEVENT
UID:standup-1
RECURRENCE-ID;TZID=Europe/Berlin:20260601T093000
DTSTART;TZID=Europe/Berlin:20260601T110000
DTEND;TZID=Europe/Berlin:20260601T111500
SUMMARY:Stand-up (moved)
END:VEVENT
BEGIN:VEVENT
UID:review-2
DTSTART:20260601T130000Z
DTEND:20260601T140000Z
SUMMARY:Design review
URL:https://zoom.us/j/5551234
ORGANIZER;CN=Bo Lind:mailto:bo@example.com
ATTENDEE;CN=Ann Berg;PARTSTAT=DECLINED:mailto:ANN@example.com
ATTENDEE;CN=Bo Lind;PARTSTAT=ACCEPTED:mailto:bo@example.com
ATTENDEE;PARTSTAT=NEEDS-ACTION:mailto:cy@example.com
END:VEVENT
BEGIN:VEVENT
UID:one-on-one-3
DTSTART:20260602T080000Z
DTEND:20260602T083000Z
SUMMARY:
LOCATION:Room 4
ORGANIZER;CN=Ann Berg:mailto:ann@example.com
ATTENDEE;CN=Ann Berg;PARTSTAT=ACCEPTED:mailto:ann@example.com
ATTENDEE;CN=Dee:mailto:dee@example.com
END:VEVENT
BEGIN:VEVENT
UID:cancelled-4
STATUS:CANCELLED
DTSTART:20260601T150000Z
DTEND:20260601T160000Z
SUMMARY:Called off
URL:https://zoom.us/j/777
END:VEVENT
BEGIN:VEVENT
UID:day-off-5
DTSTART;VALUE=DATE:20260602
DTEND;VALUE=DATE:20260603
SUMMARY:Day off
END:VEVENT
)"_ba.replace("\n", "\r\n"));

// A team calendar with its own name and a wide-gamut colour.
const QByteArray kTeam = calendar("X-WR-CALNAME:Team\r\nCOLOR:color(display-p3 0.2 0.9 0.1)\r\n",
                                  "BEGIN:VEVENT\r\nUID:sync-6\r\nDTSTART:20260602T090000Z\r\nDURATION:PT45M\r\n"
                                  "SUMMARY:Team sync\r\nLOCATION:https://teams.microsoft.com/l/meetup-join/19%3am/0\r\n"
                                  "END:VEVENT\r\n");

class LocalCalendarSources : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Neither the outer spaces nor the lower case may keep this from matching the attendee
        // whose address is written with ANN in capitals.
        defaults.set(QString(LocalCalendar::kAddressKey), u" ann@example.com "_s);
    }

    // The desktop calendar service's files: a local calendar with its
    // description, and a cached one.
    void serviceCalendars()
    {
        home.folder().file(u".local/share/evolution/calendar/system/calendar.ics"_s, kPersonal);
        // The name system ties this description to the calendar folder of that name, whose own
        // file has neither name nor colour. The cached calendar has no description here and brings
        // both itself.
        home.folder().file(u".config/evolution/sources/system.source"_s,
                           "[Data Source]\nDisplayName=Personal\nEnabled=true\n\n[Calendar]\nColor=#62a0ea\n");
        home.folder().file(u".cache/evolution/calendar/1a2b/calendar.ics"_s, kTeam);
    }

    QList<Meeting> read() { return runTask(LocalCalendar::meetings(defaults, kFrom, kTo)); }

    Defaults defaults{temp / u"settings.json"_s};
};

TEST_F(LocalCalendarSources, TheServicesCalendarsBecomeMeetingsOfTheWindow)
{
    serviceCalendars();
    const QList<Meeting> meetings = read();
    QStringList ids;
    for (const Meeting& each : meetings)
        ids << each.id;
    // Berlin is two hours ahead of UTC in June: 09:30 becomes 07:30, and the moved 11:00 becomes
    // 09:00. Of the ten days from 29 May, three begin before the window, 1 June is moved, 2 June
    // is left out and 4 June on lies beyond, so only 3 June keeps its usual time. The day off
    // starts at local midnight, since a bare date has no zone.
    const QDateTime moved = utc(1, 9), standup = utc(3, 7, 30), review = utc(1, 13), mine = utc(2, 8),
                    dayOff = QDate(2026, 6, 2).startOfDay(), sync = utc(2, 9);
    // The order is not by time: within the series the regular occurrence of 3 June comes ahead of
    // the moved one of 1 June.
    EXPECT_EQ(ids, QStringList({id(u"standup-1"_s, standup), id(u"standup-1"_s, moved), id(u"review-2"_s, review),
                                id(u"one-on-one-3"_s, mine), id(u"day-off-5"_s, dayOff), id(u"sync-6"_s, sync)}))
        << ids.join(u' ').toStdString() << "\ntwo occurrences with two ids; the moved one at its new time, the left-out day and the cancelled "
           "meeting absent, the service's calendars in order";
    ASSERT_EQ(meetings.size(), 6);

    Meeting expected;
    expected.id = id(u"standup-1"_s, standup);
    expected.title = u"Stand-up"_s;
    expected.start = standup;
    expected.end = utc(3, 7, 45);
    // The event has no URL and an empty location, so the link is found in the href of the notes.
    expected.link = MeetingLink{MeetingService::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)};
    expected.calendar = u"Personal"_s;
    expected.notes = uR"(<p>Join: <a href="https://meet.google.com/abc-defg-hij">here</a></p>)"_s;
    expected.colorHex = u"#62A0EA"_s;
    EXPECT_EQ(meetings[0], expected) << "notes keep their markup; an empty location is none";
    EXPECT_EQ(meetings[1].title, u"Stand-up (moved)"_s);
    EXPECT_EQ(meetings[1].end, utc(1, 9, 15));

    EXPECT_TRUE(meetings[2].declined) << "the user's address is matched without regard to case";
    // The user is left out of the attendees. The others go by their name, or by the bare address
    // when there is none.
    EXPECT_EQ(meetings[2].attendees, QStringList({u"Bo Lind"_s, u"cy@example.com"_s}));
    EXPECT_EQ(meetings[2].link, (MeetingLink{MeetingService::zoom, QUrl(u"https://zoom.us/j/5551234"_s)}));

    EXPECT_FALSE(meetings[3].declined);
    EXPECT_EQ(meetings[3].attendees, QStringList({u"Dee"_s})) << "the organising user is listed nowhere";
    EXPECT_EQ(meetings[3].title, u"(No title)"_s);
    EXPECT_EQ(meetings[3].location, u"Room 4"_s);
    EXPECT_EQ(meetings[3].link, std::nullopt);

    EXPECT_TRUE(meetings[4].isAllDay);
    // The end date is exclusive: 3 June as DTEND means the day off covers 2 June alone.
    EXPECT_EQ(meetings[4].end, QDate(2026, 6, 3).startOfDay());

    EXPECT_EQ(meetings[5].calendar, u"Team"_s);
    // Converted to sRGB, red and blue fall below zero and become 00, while green goes from 0.9 to
    // about 0.918, which is 234 or EA.
    EXPECT_EQ(meetings[5].colorHex, u"#00EA00"_s) << "Display P3 in sRGB, clamped";
    EXPECT_EQ(meetings[5].end, utc(2, 9, 45));
    EXPECT_EQ(meetings[5].link->service, MeetingService::teams);
}

TEST_F(LocalCalendarSources, WithoutASourceNothingIsReadOrAsked)
{
    LoopbackHttpServer server;
    EXPECT_FALSE(LocalCalendar::hasSource(defaults));
    EXPECT_EQ(read(), QList<Meeting>());
    // Each is refused for its own reason: a path that is not absolute, plain http to a host that
    // is not loopback, and the ftp scheme even on loopback.
    defaults.set(QString(LocalCalendar::kFilesKey),
                 QVariantList{u"relative/team.ics"_s, u"http://example.com/team.ics"_s, u"ftp://127.0.0.1/x.ics"_s});
    EXPECT_FALSE(LocalCalendar::hasSource(defaults)) << "none of these is a source";
    EXPECT_EQ(read(), QList<Meeting>());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(LocalCalendarSources, ListedFilesAndAddressesAreReadAndOnesThatCannotBeAreLeftOut)
{
    LoopbackHttpServer server;
    server.answer("/team.ics", LoopbackHttpServer::Answer::json(kTeam));
    // Leads to a calendar that reads well, so following it would show as a second request for
    // team.ics.
    server.answer("/moved.ics", LoopbackHttpServer::Answer::redirect(302, server.base().resolved(QUrl(u"/team.ics"_s))));
    // The body is a complete calendar; only the status 500 speaks against it.
    server.answer("/broken.ics", LoopbackHttpServer::Answer::json(kTeam, 500, "Internal Server Error"));
    const QString pipe = temp / u"pipe.ics"_s;
    // An ordinary blocking open of a pipe for reading waits for a writer, and none comes here, so
    // reading it like a file would hang the test.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    const QString holidays = temp.file(u"holidays.ics"_s, calendar("", "BEGIN:VEVENT\r\nUID:h\r\n"
                                                                        "DTSTART;VALUE=DATE:20260601\r\n"
                                                                        "SUMMARY:Holiday\r\nEND:VEVENT\r\n"));
    const QString notCalendar = temp.file(u"notes.ics"_s, "just some text\n");
    // Of seven entries two can be read, one as a file URL and one over http. The others stand
    // before, between and after them, so a source that fails must not stop the rest, and the
    // results keep the order of the list.
    defaults.set(QString(LocalCalendar::kFilesKey),
                 QVariantList{pipe, server.base().toString() + u"/moved.ics"_s, notCalendar,
                              server.base().toString() + u"/broken.ics"_s, QUrl::fromLocalFile(holidays).toString(),
                              server.base().toString() + u"/team.ics"_s, temp / u"missing.ics"_s});
    EXPECT_TRUE(LocalCalendar::hasSource(defaults));

    const QList<Meeting> meetings = read();
    ASSERT_EQ(meetings.size(), 2);
    EXPECT_EQ(meetings[0].title, u"Holiday"_s);
    EXPECT_EQ(meetings[0].calendar, u"holidays"_s) << "a calendar without a name is named after its file";
    EXPECT_EQ(meetings[0].end, QDate(2026, 6, 2).startOfDay()) << "a day without an end lasts the day";
    EXPECT_EQ(meetings[1].title, u"Team sync"_s);
    EXPECT_EQ(server.requests("/team.ics").size(), 1) << "the redirect was not followed";
    EXPECT_EQ(server.requests("/moved.ics").size(), 1);
}

TEST(LocalCalendar, ColoursAsCalendarsWriteThemBecomeClampedHexadecimal)
{
    // The short form doubles its digits, and the alpha of the long one is dropped. Display P3 and
    // sRGB share white point and curve, so a grey stays the same: 0.6 × 255 = 153, or 99 in
    // hexadecimal. Values outside 0 to 1 are clamped: 1.2, 0.5 and -0.1 give FF, 80 and 00.
    const struct {
        QString text;
        std::optional<QString> hex;
    } cases[] = {
        {u"#1badf8"_s, u"#1BADF8"_s},
        {u"#1BADF8FF"_s, u"#1BADF8"_s},
        {u"#fa0"_s, u"#FFAA00"_s},
        {u"turquoise"_s, u"#40E0D0"_s},
        {u"color(display-p3 0.6 0.6 0.6)"_s, u"#999999"_s},
        {u"color(display-p3 1 0 0)"_s, u"#FF0000"_s},
        {u"color(srgb 1.2 0.5 -0.1)"_s, u"#FF8000"_s},
        {u"color(rec2020 1 0 0)"_s, std::nullopt},
        {u"not a colour"_s, std::nullopt},
    };
    for (const auto& each : cases) {
        const std::optional<IcsCalendar::Rgb> rgb = IcsCalendar::color(each.text);
        EXPECT_EQ(rgb ? std::optional(LocalCalendar::hexColor(*rgb)) : std::nullopt, each.hex) << each.text.toStdString();
    }
}

TEST(LocalCalendar, OldAndEndlessRulesAreFollowedOnlySoFar)
{
    const auto occurrences = [](const QByteArray& rule) {
        const std::optional<IcsCalendar::Calendar> read = IcsCalendar::read(
            calendar("", "BEGIN:VEVENT\r\nUID:tick\r\nDTSTART:19700101T000000Z\r\nDURATION:PT1S\r\n" + rule
                             + "SUMMARY:Tick\r\nEND:VEVENT\r\n"),
            kFrom, kTo);
        return read ? read->occurrences : QList<IcsCalendar::Occurrence>();
    };
    const QList<IcsCalendar::Occurrence> daily = occurrences("RRULE:FREQ=DAILY\r\n");
    // The daily rule takes some twenty thousand steps to get from 1970 to 2026, which the limit on
    // steps must allow.
    ASSERT_EQ(daily.size(), 3) << "a rule of 1970 still reaches the window";
    EXPECT_EQ(daily[0].start, utc(1, 0));
    EXPECT_LE(occurrences("RRULE:FREQ=SECONDLY\r\n").size(), IcsCalendar::kMaxOccurrences)
        << "a second-by-second rule would give a quarter of a million";
    // Two billion seconds last until 2033, so the count alone would cover the window; the list is
    // empty because the limit on steps ends the rule first.
    EXPECT_TRUE(occurrences("RRULE:FREQ=SECONDLY;COUNT=2000000000\r\n").isEmpty())
        << "the steps ran out decades before the window";
    // Text that is no calendar gives none, as opposed to a calendar with no occurrences.
    EXPECT_EQ(IcsCalendar::read("BEGIN:VCARD\r\nEND:VCARD\r\n", kFrom, kTo).has_value(), false);
}

} // namespace
} // namespace tarnwick::test
