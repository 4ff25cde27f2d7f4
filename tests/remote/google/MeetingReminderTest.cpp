/*
 * Checks when a MeetingCenter posts a reminder, what the reminder says and which meeting is
 * alerting afterwards. The tests feed the center a list through a replaced desktop reader, then
 * call checkReminders with chosen times, so no real time passes. Posts are recorded as text,
 * except in one test that sends them over a private bus to a fake notification service and joins
 * from there. A center remembers what it has posted, so tests that need a fresh memory build a
 * second one on the same calendar.
 */
#include "remote/google/MeetingCenter.h"

#include "remote/google/GoogleSession.h"
#include "remote/google/LocalCalendar.h"
#include "remote/google/MeetingCalendar.h"

#include "platform/desktop/DesktopNotifier.h"
#include "platform/desktop/SchemeApps.h"
#include "platform/store/Defaults.h"

#include "support/EventLoop.h"
#include "support/FakeNotifications.h"
#include "support/ManualClock.h"
#include "support/PrivateSessionBus.h"
#include "support/RunTask.h"
#include "support/TempHome.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// All times lie on one day in UTC. The fixture's clock starts at 06:00 on that day.
QDateTime at(int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2027, 1, 15), QTime(hour, minute, second), QTimeZone::utc());
}

// Half an hour long, so one that starts at 10:00 ends at 10:30. It has no link unless one is
// given.
Meeting meeting(const QString& id, const QDateTime& start, std::optional<MeetingLink> link = std::nullopt)
{
    Meeting made;
    made.id = id;
    made.title = id;
    made.start = start;
    made.end = start.addSecs(1800);
    made.link = std::move(link);
    return made;
}

const MeetingLink kZoom{MeetingService::zoom, QUrl(u"https://zoom.us/j/1"_s)};

// A center whose desktop calendar lists what the test gives it, and whose
// reminders are recorded.
class MeetingReminder : public TempHomeTest {
protected:
    void SetUp() override
    {
        // The file has to be listed before the source is chosen, since choosing it starts a
        // refresh that would otherwise find no calendar to read.
        defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{temp.file(u"any.ics"_s, "BEGIN:VCALENDAR\r\n")});
        calendar.setSource(MeetingSource::calendar);
        listed(center, {});
    }

    // `center` lists `meetings` (a refresh, whose own check runs long
    // before any of them).
    void listed(MeetingCenter& which, const QList<Meeting>& meetings)
    {
        // The list is copied into the reader, which the center keeps and calls again on later
        // refreshes, after the argument is gone.
        which.setReadDesktop([meetings](const QDateTime&, const QDateTime&) -> QCoro::Task<QList<Meeting>> {
            co_return meetings;
        });
        // Replaces the way reminders go out, for the second centers as well, so all of them add to
        // the same list.
        which.setPost([this](const Meeting& meeting, const QString& body) { posted << meeting.id + u": "_s + body; });
        // The refresh that choosing the source started goes first.
        ASSERT_TRUE(spinUntil([&] { return !which.isRefreshing(); }));
        // The wait above matters because a refresh called while another runs returns at once, and
        // the list from the earlier reader could remain.
        runTask(which.refresh());
        // The center keeps what the reader gave it, order included; all-day and declined meetings
        // are in the list too and are left out only when reminders are checked.
        ASSERT_EQ(which.meetings(), meetings);
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(at(6, 0));
    Defaults defaults{temp / u"settings.json"_s};
    MeetingCalendar calendar{defaults};
    GoogleSession session{calendar, defaults, clock, temp / u".google-session"_s};
    MeetingCenter center{calendar, session, defaults, clock};
    QStringList posted;
};

TEST_F(MeetingReminder, OneMinuteAheadTheReminderIsPostedOnceFromTheLeadUntilAMinuteAfterTheStart)
{
    // No lead has been set, so the default of one minute applies: 09:58:59 is 61 seconds ahead and
    // too early, 09:59:00 is exactly 60 and due.
    listed(center, {meeting(u"standup"_s, at(10, 0), kZoom)});
    center.checkReminders(at(9, 58, 59));
    EXPECT_TRUE(posted.isEmpty());
    center.checkReminders(at(9, 59, 0));
    EXPECT_EQ(posted, QStringList({u"standup: Starts in 1 min · Zoom"_s}));
    EXPECT_EQ(center.alerting(), center.meetings()[0].reminderKey());
    center.checkReminders(at(9, 59, 20));
    EXPECT_EQ(posted.size(), 1) << "once";

    // A second center starts without a memory of what the first one posted, like the program after
    // a restart.
    MeetingCenter late{calendar, session, defaults, clock};
    listed(late, {meeting(u"standup"_s, at(10, 0), kZoom)});
    late.checkReminders(at(10, 1, 0));
    EXPECT_EQ(posted.size(), 1) << "from a minute after the start nothing is posted";
    // Goes back in time after the check at 10:01:00. That check posted nothing and so did not mark
    // the meeting as done, which leaves it due here.
    late.checkReminders(at(10, 0, 59));
    EXPECT_EQ(posted.size(), 2) << "a restart inside the window posts again";
}

TEST_F(MeetingReminder, TheLeadComesFromTheSettingAndANegativeOneRemindsNothing)
{
    const QList<Meeting> one{meeting(u"m"_s, at(10, 0))};
    // Set after the center was built and still followed by it, so the lead is not fixed at
    // construction.
    calendar.setRemindMinutes(0);
    listed(center, one);
    center.checkReminders(at(9, 59, 59));
    EXPECT_TRUE(posted.isEmpty());
    // With a lead of zero the window runs from the start to a minute after it, and 40 seconds in
    // is still inside.
    center.checkReminders(at(10, 0, 40));
    EXPECT_EQ(posted, QStringList({u"m: Starting now"_s})) << "no link, no second piece";
    ASSERT_TRUE(center.alerting());

    calendar.setRemindMinutes(-1);
    // The first center has already posted this meeting and would stay silent anyway. A new one
    // proves that the negative lead is the reason.
    MeetingCenter none{calendar, session, defaults, clock};
    listed(none, one);
    none.checkReminders(at(10, 0, 0));
    EXPECT_EQ(posted.size(), 1);
    // The first center goes on clearing its alert with the lead at -1: the alert holds through
    // 10:29:59 and goes at 10:30:00, the end.
    center.checkReminders(at(10, 29, 59));
    EXPECT_TRUE(center.alerting()) << "still under way";
    center.checkReminders(at(10, 30, 0));
    EXPECT_EQ(center.alerting(), std::nullopt) << "its meeting ended; reminders off or not";
}

TEST_F(MeetingReminder, AMeetingListedLateIsRemindedUpToAMinuteAfterItsStartAndAllDayAndDeclinedNever)
{
    Meeting allDay = meeting(u"holiday"_s, at(0, 0));
    allDay.end = at(23, 59);
    allDay.isAllDay = true;
    Meeting declined = meeting(u"declined"_s, at(10, 0));
    declined.declined = true;
    // At 10:00:00 "thirty" began 30 seconds ago and is still due, while "sixtyOne" began 61
    // seconds ago and is not. "declined" starts at that very moment, so only its flag keeps it
    // out.
    listed(center, {meeting(u"thirty"_s, at(9, 59, 30)), meeting(u"sixtyOne"_s, at(9, 58, 59)), allDay, declined});
    center.checkReminders(at(10, 0, 0));
    EXPECT_EQ(posted, QStringList({u"thirty: Starting now"_s}));
}

TEST_F(MeetingReminder, TwoDueInOneCheckAreBothPostedAndTheLaterIsAlerting)
{
    listed(center, {meeting(u"first"_s, at(10, 0), kZoom), meeting(u"second"_s, at(10, 0, 30))});
    // The first is 15 seconds away, which rounds to 0 minutes, and the second 45 seconds, which
    // rounds to 1. Each meeting posted takes over the alert, so the last one holds it.
    center.checkReminders(at(9, 59, 45));
    EXPECT_EQ(posted, QStringList({u"first: Starting now · Zoom"_s, u"second: Starts in 1 min"_s}));
    EXPECT_EQ(center.alerting(), center.meetings()[1].reminderKey());
}

TEST_F(MeetingReminder, AReminderIsTheDesktopsNoteAndItsJoinOpensTheMeeting)
{
    PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon";
    FakeNotifications fake;
    ASSERT_TRUE(fake.serve(bus.connect(u"notifications"_s)));
    DesktopNotifier notifier(bus.connect(u"program"_s));
    SchemeApps apps;
    QList<QUrl> opened;
    listed(center, {meeting(u"standup"_s, at(10, 0), kZoom)});
    // Comes after listed(), which installs the recording post; from here on the reminder goes to
    // the bus instead.
    center.useNotifier(notifier);
    center.setSchemeApps(apps);
    center.setOpen([&](const QUrl& url) { opened.append(url); });

    center.checkReminders(at(9, 59, 0));
    ASSERT_TRUE(spinUntil([&] { return fake.notes.size() == 1; }));
    EXPECT_EQ(fake.notes[0].summary, u"standup"_s);
    EXPECT_EQ(fake.notes[0].body, u"Starts in 1 min · Zoom"_s);
    // Actions arrive as key and label in turn, so mid(2) steps over the first pair and leaves the
    // Join one.
    EXPECT_EQ(fake.notes[0].actions.mid(2), QStringList({u"meeting.join"_s, u"Join"_s}));
    ASSERT_TRUE(center.alerting());

    // Once the note's id has come back, its Join is clicked.
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    // 41 has to be the id the fake gave this note, since that is how the click is matched to its
    // meeting.
    Q_EMIT fake.ActionInvoked(41, u"meeting.join"_s);
    // Joining the meeting that is alerting also ends the alert, which happens along with the
    // opening and so is waited for together.
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty() && !center.alerting(); }));
    EXPECT_EQ(opened, QList<QUrl>({kZoom.url})) << "the desktop here has no Zoom application";
}

// 150 seconds are 2.5 minutes and give 3, 149 give 2; 30 give 1 and 29 give 0. Zero and below read
// "Starting now" with no lower limit, because the window is kept by checkReminders and not here. A
// link without a known service is called "Video call", and no link leaves out the second piece.
TEST(MeetingReminderText, MinutesAreRoundedHalfAwayFromZeroAndTheServiceNamed)
{
    const QDateTime start = at(10, 0);
    const struct {
        qint64 secondsBefore;
        std::optional<MeetingLink> link;
        QString body;
    } cases[] = {
        {150, std::nullopt, u"Starts in 3 min"_s},
        {149, std::nullopt, u"Starts in 2 min"_s},
        {120, kZoom, u"Starts in 2 min · Zoom"_s},
        {30, std::nullopt, u"Starts in 1 min"_s},
        {29, std::nullopt, u"Starting now"_s},
        {-300, std::nullopt, u"Starting now"_s},
        {0, MeetingLink{std::nullopt, QUrl(u"https://video.example.org/r/1"_s)}, u"Starting now · Video call"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MeetingCenter::reminderBody(meeting(u"m"_s, start, each.link), start.addSecs(-each.secondsBefore)),
                  each.body)
            << each.secondsBefore;
}

} // namespace
} // namespace tarnwick::test
