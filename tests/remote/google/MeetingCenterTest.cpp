/*
 * Drives one MeetingCenter through refreshes, joins, ticks and wakes, and checks the merged list,
 * the last error, the alerting key and the number of requests sent. Choosing a source on the
 * calendar starts a refresh in the background, so the tests spin the event loop until the center
 * has settled before they look at it. The first fixture answers Google's requests from a loopback
 * server, and the answers must be in place before the source is chosen. The second has no server
 * and reads calendar files or a replaced reader. Time comes from a clock the tests move by hand.
 */
#include "remote/google/MeetingCenter.h"

#include "platform/desktop/SchemeApps.h"
#include "platform/power/WakeSignal.h"
#include "remote/google/LocalCalendar.h"

#include "remote/google/GoogleSignedIn.h"
#include "support/EventLoop.h"
#include "support/FakeLogind.h"
#include "support/PrivateSessionBus.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

using Answer = LoopbackHttpServer::Answer;

// Builds one event as Google's JSON, with the id doubling as its summary. The end is 23:00 UTC on
// the start's day: left(11) keeps "2027-01-15T" of "2027-01-15T10:00:00Z". So start must be in ISO
// form and lie before 23:00. extra is spliced in behind the end object and has to bring its own
// leading comma.
QByteArray event(const QByteArray& id, const QByteArray& start, const QByteArray& extra = {})
{
    return R"({"id":")" + id + R"(","summary":")" + id + R"(","start":{"dateTime":")" + start
           + R"("},"end":{"dateTime":")" + start.left(11) + "23:00:00Z" + R"("})" + extra + "}";
}

QByteArray calendarList(const QList<QByteArray>& ids)
{
    QByteArray items;
    // The comma is put before an item once something precedes it, so no ids give {"items":[]}, a
    // valid reply for an account without calendars.
    for (const QByteArray& id : ids)
        items += QByteArray(items.isEmpty() ? "" : ",") + R"({"id":")" + id + R"(","summary":")" + id
                 + R"(","selected":true})";
    return R"({"items":[)" + items + "]}";
}

// The center reading Google through the signed-in session and a server on
// 127.0.0.1, on a clock the test moves.
class MeetingCenterGoogle : public SignedInWorld {
protected:
    // The center is a member and exists before this runs, so the server address, the opener and
    // the applications are handed to it afterwards. No source has been chosen here, which leaves
    // each test free to set its answers first.
    void SetUp() override
    {
        SignedInWorld::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the lines
        // below would go on with a world that was not set up.
        if (IsSkipped())
            return;
        // Sends the calendar requests to the loopback server. It has to be stored before the first
        // refresh, or that refresh would go to the default address.
        defaults.set(QString(GoogleCalendarAPI::kBaseKey), server.base().toString() + u"/calendar/v3"_s);
        server.answer("/token", refreshed("ya29.calendar"));
        startSignedIn();
        center.setOpen([this](const QUrl& url) { opened.append(url); });
        center.setSchemeApps(apps);
    }

    // Wraps the events in one successful reply and hands it to the overload below. The two
    // overloads differ just in the element type of the list, which is why callers spell out
    // QList<QByteArray> instead of passing bare braces.
    void answerEvents(const QByteArray& calendar, const QList<QByteArray>& events)
    {
        answerEvents(calendar, {Answer::json(R"({"items":[)" + events.join(',') + "]}")});
    }
    void answerEvents(const QByteArray& calendar, const QList<Answer>& answers)
    {
        // The trailing star lets the pattern match whatever query the request carries. Several
        // answers are given out in order, one per request, so a later refresh can be made to fail
        // where the first succeeded.
        server.answerInTurn("/calendar/v3/calendars/" + calendar + "/events*", answers);
    }

    // Counts by prefix, so the end of the path matters: "work/events?" counts requests with a
    // query for that one calendar, and "calendars/" takes in all calendars but not the
    // calendarList request, which lies under users/me.
    int requestsUnder(const QByteArray& path) const
    {
        int count = 0;
        for (const LoopbackHttpServer::Request& each : server.requests())
            count += each.path.startsWith(path);
        return count;
    }

    void refreshOnce()
    {
        // Runs the task to its end. This is a full refresh only if none is under way, because a
        // second one returns without doing the work. An ASSERT in a helper ends the helper, not
        // the calling test.
        runTask(center.refresh());
        ASSERT_FALSE(center.isRefreshing());
    }

    // Shows each meeting as id, start and calendar, for example "e1 10:00 work", in the center's
    // own order. Going through UTC keeps the result the same in any local time zone.
    QStringList keys() const
    {
        QStringList found;
        for (const Meeting& each : center.meetings())
            found << each.id + u' ' + each.start.toUTC().toString(u"HH:mm"_s) + u' ' + each.calendar;
        return found;
    }

    // Declared before the center that is given it, so it is destroyed after the center.
    SchemeApps apps;
    MeetingCenter center{calendar, session, defaults, clock};
    QList<QUrl> opened;
};

TEST_F(MeetingCenterGoogle, CalendarsAreMergedOnceByReminderKeyAndTheListIsAskedOnce)
{
    server.answer("/calendar/v3/users/me/calendarList*", Answer::json(calendarList({"work", "team"})));
    answerEvents("work", QList<QByteArray>{event("e1", "2027-01-15T10:00:00Z"), event("e1", "2027-01-15T11:00:00Z")});
    // The e1 at 10:00 also stands in "work". Id and start together decide what is a duplicate, so
    // work's own e1 at 11:00 stays while team's copy at 10:00 goes, and the one kept names the
    // calendar listed first.
    answerEvents("team", QList<QByteArray>{event("e1", "2027-01-15T10:00:00Z"), event("e2", "2027-01-15T12:00:00Z")});
    calendar.setSource(MeetingSource::google);
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid(); })) << "choosing Google refreshes";
    EXPECT_EQ(keys(), QStringList({u"e1 10:00 work"_s, u"e1 11:00 work"_s, u"e2 12:00 team"_s}));
    // The second refresh asks for the events again but takes the calendar ids from the first one,
    // hence one list request against two event requests.
    refreshOnce();
    EXPECT_EQ(requestsUnder("/calendar/v3/users/me/calendarList"), 1);
    EXPECT_EQ(requestsUnder("/calendar/v3/calendars/work/events?"), 2);
    EXPECT_EQ(center.lastRefresh(), clock->date());

    calendar.setSource(MeetingSource::google);
    // A condition that stays false makes this a plain wait of 50 ms with the event loop running. A
    // refresh started by mistake would get time to send its request and be counted.
    spinUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(requestsUnder("/calendar/v3/calendars/work/events?"), 2) << "the same source starts nothing";
}

TEST_F(MeetingCenterGoogle, TwoRefreshesAtOnceWriteOnceAndAnAccountWithoutCalendarsAsksForNoEvents)
{
    server.answer("/calendar/v3/users/me/calendarList*", Answer::json(calendarList({})));
    calendar.setSource(MeetingSource::google);
    // Choosing the source has already begun a refresh, so this call finds it running.
    runTask(center.refresh());
    // The call above can return before the first refresh has finished, so the test has to wait for
    // that one before it counts requests.
    ASSERT_TRUE(spinUntil([&] { return !center.isRefreshing(); }));
    EXPECT_EQ(requestsUnder("/calendar/v3/users/me/calendarList"), 1) << "the second refresh returned at once";
    EXPECT_TRUE(center.meetings().isEmpty());
    EXPECT_EQ(requestsUnder("/calendar/v3/calendars/"), 0);
}

// Three refreshes in a row: one that succeeds, one where the last calendar fails, and one where
// the session itself is lost.
TEST_F(MeetingCenterGoogle, AFailingCalendarKeepsTheListAndSaysWhyAndAnExpiredSignInSignsOut)
{
    server.answer("/calendar/v3/users/me/calendarList*", Answer::json(calendarList({"a", "b", "c"})));
    answerEvents("a", QList<QByteArray>{event("a1", "2027-01-15T10:00:00Z")});
    answerEvents("b", QList<QByteArray>{event("b1", "2027-01-15T11:00:00Z")});
    // The first refresh gets an empty list from "c" and the second a 403, so the failure comes
    // from a calendar that worked before.
    answerEvents("c", {Answer::json(R"({"items":[]})"),
                       Answer::json(R"({"error":{"code":403,"message":"Rate Limit Exceeded"}})", 403, "Forbidden")});
    calendar.setSource(MeetingSource::google);
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid(); }));
    const QStringList before = keys();
    ASSERT_EQ(before.size(), 2);
    // Gives "a" a different event before the failing refresh. If results were written calendar by
    // calendar, a2 would show up in the list; instead a1 and b1 both stay, since one failed
    // calendar discards the whole round.
    answerEvents("a", QList<QByteArray>{event("a2", "2027-01-15T09:00:00Z")});
    refreshOnce();
    EXPECT_EQ(keys(), before);
    EXPECT_EQ(calendar.lastError(), u"Google Calendar: Rate Limit Exceeded"_s);

    // The token is dropped by a 401; its refresh is refused.
    server.answer("/calendar/v3/calendars/a/events*", Answer::json(R"({"error":{"code":401}})", 401, "Unauthorized"));
    // SetUp made this path hand out a good token, so the answer has to be replaced before the
    // refresh. Otherwise the 401 would lead to a new token rather than to signing out.
    server.answer("/token", Answer::json(R"({"error":"invalid_grant"})", 400, "Bad Request"));
    refreshOnce();
    EXPECT_FALSE(calendar.isSignedIn());
    EXPECT_TRUE(center.meetings().isEmpty()) << "signing out empties Google's meetings";
    EXPECT_EQ(calendar.lastError(), u"Google sign-in expired. Sign in again."_s);
}

TEST_F(MeetingCenterGoogle, JoiningOpensTheJoinAddressAndOffEmptiesTheListAndClearsAlerting)
{
    server.answer("/calendar/v3/users/me/calendarList*", Answer::json(calendarList({"work"})));
    // Thirty seconds ahead of the test clock lies within the reminder lead, so the refresh's own
    // reminder check already marks a meeting as alerting, without a tick or an explicit check.
    const QByteArray start = clock->date().addSecs(30).toString(Qt::ISODate).toLatin1();
    answerEvents("work", QList<QByteArray>{
                             event("zoom", start, R"(,"hangoutLink":"https://zoom.us/j/123?pwd=p")"),
                             event("plain", start),
                         });
    calendar.setSource(MeetingSource::google);
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid(); }));
    ASSERT_EQ(center.meetings().size(), 2);
    // Both meetings have the same start and keep the order of the reply, not that of their titles,
    // so index 0 is "zoom" and index 1 is "plain".
    const Meeting zoom = center.meetings()[0];
    const Meeting plain = center.meetings()[1];
    ASSERT_EQ(center.alerting(), plain.reminderKey()) << "both were due at the refresh's check; the later stays";

    // Joining by meeting and joining by id, as below, are both covered. A join clears the alert
    // when it opens that meeting's link; this one has no link, so the alert stays.
    runTask(center.join(plain));
    EXPECT_TRUE(opened.isEmpty()) << "no link, nothing opened";
    EXPECT_EQ(center.alerting(), plain.reminderKey());
    runTask(center.join(u"zoom"_s));
    EXPECT_EQ(opened, QList<QUrl>({QUrl(u"https://zoom.us/j/123?pwd=p"_s)})) << "no Zoom application here";
    EXPECT_EQ(center.alerting(), plain.reminderKey()) << "another meeting's join leaves it";
    // An id that is not in the list opens nothing and is no error.
    runTask(center.join(u"gone"_s));
    EXPECT_EQ(opened.size(), 1);

    // Taken before the source changes, so that the comparison at the end catches any request sent
    // while switching off.
    const int asked = int(server.requests().size());
    calendar.setSource(MeetingSource::off);
    ASSERT_TRUE(spinUntil([&] { return !center.isRefreshing() && !center.alerting(); }));
    EXPECT_TRUE(center.meetings().isEmpty());
    EXPECT_EQ(server.requests().size(), asked) << "off reads nothing";
}

// Follows the failing refreshes by their request counts: the list fails first, then the events
// fail twice.
TEST_F(MeetingCenterGoogle, TheTickRefreshesOnceMoreThan300SecondsHavePassedAndAFailureIsTriedAgain)
{
    const Answer badGateway = Answer::json("<html>Bad Gateway</html>", 502, "Bad Gateway");
    server.answerInTurn("/calendar/v3/users/me/calendarList*", {badGateway, Answer::json(calendarList({"work"}))});
    answerEvents("work", {badGateway});
    calendar.setSource(MeetingSource::google);
    // A failed refresh sets the time of the last refresh too, so waiting on it works here although
    // nothing was read.
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid(); }));
    EXPECT_EQ(calendar.lastError(), u"Google Calendar sent an unreadable reply."_s);
    EXPECT_EQ(requestsUnder("/calendar/v3/users/me/calendarList"), 1);

    center.start();
    // One waiting sleeper means the tick loop has reached its sleep on the manual clock. Advancing
    // before that would move the time while nobody waits, and the tick would be lost. The same
    // wait follows each step below.
    ASSERT_TRUE(spinUntil([&] { return !center.isRefreshing() && clock->waitingSleepers() == 1; }));
    EXPECT_EQ(requestsUnder("/calendar/v3/users/me/calendarList"), 2) << "a failed list is asked for again";
    EXPECT_EQ(requestsUnder("/calendar/v3/calendars/work/events?"), 1) << "start refreshes once";
    // The clock has not moved since the source was chosen, so start() refreshes without regard to
    // the 300 seconds. They are counted from this moment.
    const QDateTime last = center.lastRefresh();
    // Fifteen ticks of 20 seconds make exactly 300, which is still too few. The sixteenth makes
    // 320 and starts the refresh. The failure in between neither shortens nor lengthens the wait.
    for (int tick = 0; tick < 15; ++tick) {
        clock->advance(MeetingCenter::kTick);
        ASSERT_TRUE(spinUntil([&] { return clock->waitingSleepers() == 1 && !center.isRefreshing(); }));
    }
    EXPECT_EQ(requestsUnder("/calendar/v3/calendars/work/events?"), 1) << "300 seconds are not more than 300";
    clock->advance(MeetingCenter::kTick);
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh() > last && !center.isRefreshing(); }));
    EXPECT_EQ(requestsUnder("/calendar/v3/calendars/work/events?"), 2) << "the failed refresh is tried again";
    EXPECT_EQ(requestsUnder("/calendar/v3/users/me/calendarList"), 2) << "the list is kept";
}

// The desktop's calendars as the source.
class MeetingCenterDesktop : public TempHomeTest {
protected:
    // Members are built in the order they are declared, and each one below takes those above it,
    // so the order has to stay: settings, calendar, session, center.
    std::shared_ptr<ManualClock> clock =
        std::make_shared<ManualClock>(QDateTime(QDate(2027, 1, 15), QTime(9, 0), QTimeZone::utc()));
    Defaults defaults{temp / u"settings.json"_s};
    MeetingCalendar calendar{defaults};
    GoogleSession session{calendar, defaults, clock, temp / u".google-session"_s};
    MeetingCenter center{calendar, session, defaults, clock};
};

TEST_F(MeetingCenterDesktop, WithoutAFileToReadTheCenterSaysSoAndWithOneItReadsIt)
{
    calendar.setSource(MeetingSource::calendar);
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid(); }));
    // Having nothing to read is reported as an error, yet it counts as a finished refresh with an
    // empty list.
    EXPECT_EQ(calendar.lastError(),
              u"Tarnwick can't read any calendar. Add a calendar file in Settings ▸ Meetings."_s);
    EXPECT_TRUE(center.meetings().isEmpty());

    // The event starts at 10:00 UTC, an hour after the fixture's clock, so it is still to come
    // when the file is read. The iCalendar format ends its lines with CR and LF.
    const QString file = temp.file(u"team.ics"_s, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\n"
                                                  "UID:sync\r\nDTSTART:20270115T100000Z\r\nDTEND:20270115T103000Z\r\n"
                                                  "SUMMARY:Team sync\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{file});
    runTask(center.refresh());
    ASSERT_EQ(center.meetings().size(), 1);
    EXPECT_EQ(center.meetings()[0].title, u"Team sync"_s);
    // A refresh that succeeds also removes the error left by the one before it.
    EXPECT_EQ(calendar.lastError(), std::nullopt);
}

TEST_F(MeetingCenterDesktop, TheMeetingsButtonIsAStoredFlagThatIsOnUnlessStoredOff)
{
    EXPECT_TRUE(center.showsButton()) << "nothing stored";
    const struct {
        QVariant stored;
        // Just a stored boolean false hides the button. The text "false" and the number 0 are not
        // booleans and fall back to shown.
        bool shows;
    } cases[] = {{QVariant(false), false}, {QVariant(true), true}, {QVariant(u"false"_s), true}, {QVariant(0), true}};
    for (const auto& each : cases) {
        defaults.set(QString(MeetingCenter::kButtonKey), each.stored);
        // Each case builds a new center after storing its value, so a value taken in at
        // construction is seen as well.
        const MeetingCenter read{calendar, session, defaults, clock};
        EXPECT_EQ(read.showsButton(), each.shows) << each.stored.toString().toStdString();
    }
    // The stored text is no boolean, and the center already shows its button. Setting the same
    // state must still write, which turns the stored text into a real true.
    defaults.set(QString(MeetingCenter::kButtonKey), u"on"_s);
    center.setShowsButton(true);
    EXPECT_EQ(defaults.boolean(QString(MeetingCenter::kButtonKey)), true) << "written even when unchanged";
}

TEST_F(MeetingCenterDesktop, EachWakeRefreshesAtOnce)
{
    PrivateSessionBus bus;
    // The test needs a real message bus and is skipped on a machine where none can be started.
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon";
    FakeLogind logind;
    ASSERT_TRUE(logind.serve(bus.connect(u"logind"_s)));
    WakeSignal wake(bus.connect(u"program"_s));
    // The file is listed because without one the center reports that it can't read any calendar.
    // Its content does not matter, since the reader is replaced below.
    defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{temp.file(u"any.ics"_s, "BEGIN:VCALENDAR\r\n")});
    int reads = 0;
    // Counts the reads in place of parsing files. It is set before the source is chosen so that
    // the first refresh is counted too.
    center.setReadDesktop([&](const QDateTime&, const QDateTime&) -> QCoro::Task<QList<Meeting>> {
        ++reads;
        co_return QList<Meeting>();
    });
    center.useWake(wake);
    calendar.setSource(MeetingSource::calendar);
    ASSERT_TRUE(spinUntil([&] { return reads == 1 && !center.isRefreshing(); }));
    // A bus signal reaches only those already subscribed, so the wake listener is given time to
    // get its subscription through.
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    // logind sends true before sleeping and false after waking. The manual clock stands still
    // here, so the second read can't come from the 300 second rule.
    Q_EMIT logind.PrepareForSleep(false);
    EXPECT_TRUE(spinUntil([&] { return reads == 2; })) << "seconds after the last refresh";
}

} // namespace
} // namespace tarnwick::test
