/*
 * Checks the values a Meeting works out from its own fields: plain text, reminder key, countdown,
 * join window and time range. It also checks how a list is filtered, ordered and reduced to the
 * one meeting to feature. The methods tested here take the current time as an argument, so no
 * clock is needed and each edge can be tested to the second. The helpers build meetings around one
 * fixed start and reduce lists to titles for comparison.
 */
#include "remote/google/Meeting.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// Fixed and in UTC, so the results don't depend on the day or the time zone of the machine.
const QDateTime kStart = QDateTime(QDate(2026, 6, 1), QTime(9, 30), QTimeZone::utc());

// The id equals the title, so meetings with different titles are also different by id. A link is
// present unless withLink is false, because joining depends on it.
Meeting meeting(const QString& title, const QDateTime& start, qint64 minutes = 30, bool withLink = true)
{
    Meeting made;
    made.id = title;
    made.title = title;
    made.start = start;
    made.end = start.addSecs(minutes * 60);
    if (withLink)
        made.link = MeetingLink{MeetingService::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)};
    return made;
}

QStringList titles(const QList<Meeting>& meetings)
{
    QStringList found;
    for (const Meeting& each : meetings)
        found << each.title;
    return found;
}

// Tags are handled before entities, so &lt;b&gt; ends as the text <b> and is not removed as a tag.
// Among the entities &amp; comes before &lt;, which takes &amp;lt; all the way to "<". Closing p
// and div tags make a line break and other tags a space; only lower-case br is a line break, while
// anchors match in either case.
TEST(MeetingRecord, DescriptionHtmlBecomesTextWithAnchorsAsTheirTargets)
{
    const struct {
        QString html;
        QString text;
    } cases[] = {
        {u"Plain text\nstays > as it is"_s, u"Plain text\nstays > as it is"_s},
        {u"a<br>b<br/>c<br  />d"_s, u"a\nb\nc\nd"_s},
        {u"a<BR>b"_s, u"a b"_s},
        {u"<p>Hi</p><div>x</div>"_s, u" Hi\n x\n"_s},
        {uR"(Go <a class="l" href="https://zoom.us/j/1" target="_blank">here</a>.)"_s, u"Go  https://zoom.us/j/1 here ."_s},
        {uR"(<A HREF='https://x.example/a'>x</A>)"_s, u" https://x.example/a x "_s},
        {u"Tom &amp; Jerry&nbsp;&quot;q&quot; &#39;s&#39; &lt;b&gt;"_s, u"Tom & Jerry \"q\" 's' <b>"_s},
        {u"&amp;lt;escaped"_s, u"<escaped"_s},
    };
    for (const auto& each : cases)
        EXPECT_EQ(Meeting::plainText(each.html), each.text) << each.html.toStdString();
}

TEST(MeetingRecord, TheReminderKeyIsTheIdAndTheStartInWholeSeconds)
{
    // The extra 900 ms would reach the next second if the key rounded. They are cut off, so the
    // key ends in 1800000000.
    Meeting made = meeting(u"evt_1"_s, QDateTime::fromMSecsSinceEpoch(1'800'000'000'900, QTimeZone::utc()));
    EXPECT_EQ(made.reminderKey(), u"evt_1@1800000000"_s);
}

// 61 seconds give 2m and 3599 give 60 minutes, written as 1h; above 3600 there is no label.
// Negative values are times after the start: "now" holds up to the end at -1800, which itself has
// no label.
TEST(MeetingRecord, TheCountdownRoundsMinutesUpToAnHourAndSaysNowWhileUnderWay)
{
    const Meeting made = meeting(u"M"_s, kStart, 30);
    const struct {
        qint64 secondsBefore;
        std::optional<QString> label;
    } cases[] = {
        {3601, std::nullopt}, {3600, u"1h"_s}, {3599, u"1h"_s}, {3540, u"59m"_s}, {61, u"2m"_s}, {60, u"1m"_s},
        {30, u"1m"_s},        {0, u"now"_s},   {-600, u"now"_s}, {-1800, std::nullopt}, {-1801, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(made.countdown(kStart.addSecs(-each.secondsBefore)), each.label) << each.secondsBefore;
}

TEST(MeetingRecord, AMeetingWithALinkIsJoinableFromFiveMinutesBeforeUntilItsEnd)
{
    const Meeting made = meeting(u"M"_s, kStart, 30);
    const Meeting noLink = meeting(u"N"_s, kStart, 30, false);
    // The window takes in its first second, 300 before the start, and leaves out the end itself.
    // Without a link it stays closed.
    EXPECT_TRUE(made.isJoinable(kStart.addSecs(-300)));
    EXPECT_FALSE(made.isJoinable(kStart.addSecs(-301)));
    EXPECT_TRUE(made.isJoinable(made.end.addSecs(-1)));
    EXPECT_FALSE(made.isJoinable(made.end));
    EXPECT_FALSE(noLink.isJoinable(kStart));
}

TEST(MeetingRecord, TheTimeRangeIsShownInTheGivenZone)
{
    const Meeting made = meeting(u"M"_s, kStart, 45);
    EXPECT_EQ(made.timeRange(QTimeZone::utc()), u"09:30–10:15"_s);
    // Kolkata is five and a half hours ahead of UTC all year, so 09:30 becomes 15:00. The half
    // hour shows that minutes are shifted too.
    EXPECT_EQ(made.timeRange(QTimeZone("Asia/Kolkata")), u"15:00–15:45"_s);
}

// Seen from one minute before kStart. "Ends now" ends at exactly that moment and is left out, so
// the end is not part of a meeting. The all-day one is still running and goes because of its flag.
TEST(MeetingRecord, UpcomingLeavesOutAllDayDeclinedAndEndedMeetingsAndOrdersByStartThenTitle)
{
    Meeting allDay = meeting(u"Holiday"_s, kStart.addSecs(-3600), 24 * 60);
    allDay.isAllDay = true;
    Meeting declined = meeting(u"Declined"_s, kStart.addSecs(600));
    declined.declined = true;
    // Given out of order on purpose. At equal starts titles compare by code point, so "Zeta" comes
    // before "beta" because capitals have the lower values.
    const QList<Meeting> meetings{
        meeting(u"Later"_s, kStart.addSecs(3600)), meeting(u"beta"_s, kStart), meeting(u"Zeta"_s, kStart),
        meeting(u"Ended"_s, kStart.addSecs(-7200), 60), meeting(u"Ends now"_s, kStart.addSecs(-60 - 1800), 30), allDay,
        declined,
        // U+FFFD sorts before U+1F600 by code point, after it by UTF-16 unit.
        meeting(u"\U0001F600"_s, kStart.addSecs(60)), meeting(u"\uFFFD"_s, kStart.addSecs(60)),
    };
    EXPECT_EQ(titles(Meeting::upcoming(meetings, kStart.addSecs(-60))),
              QStringList({u"Zeta"_s, u"beta"_s, u"\uFFFD"_s, u"\U0001F600"_s, u"Later"_s}))
        << titles(Meeting::upcoming(meetings, kStart.addSecs(-60))).join(u' ').toStdString();
}

// Seen ten minutes after kStart. A meeting under way wins only if it has a link. Otherwise the
// next to begin is taken, even without a link, and one under way without a link is the last
// resort.
TEST(MeetingRecord, TheFeaturedMeetingIsOneUnderWayToJoinElseTheNextElseTheOneUnderWay)
{
    // Soon begins 120 seconds from here and so is already joinable, which separates being joinable
    // from being under way. The lists below are not sorted by start, so the choice can't rest on
    // their order.
    const QDateTime now = kStart.addSecs(600);
    const Meeting underWay = meeting(u"Under way"_s, kStart, 60);
    const Meeting underWayNoLink = meeting(u"Under way, no link"_s, kStart, 60, false);
    const Meeting soon = meeting(u"Soon"_s, now.addSecs(120));
    const Meeting soonNoLink = meeting(u"Soon, no link"_s, now.addSecs(60), 30, false);
    const Meeting later = meeting(u"Later"_s, now.addSecs(3600));
    Meeting allDay = meeting(u"All day"_s, kStart.addSecs(-3600), 24 * 60);
    allDay.isAllDay = true;
    const struct {
        const char* name;
        QList<Meeting> meetings;
        std::optional<QString> featured;
    } cases[] = {
        {"under way with a link", {later, underWay, soon}, u"Under way"_s},
        {"under way without a link, another later", {underWayNoLink, later}, u"Later"_s},
        {"joinable but not begun is not under way", {later, soon}, u"Soon"_s},
        {"the next to begin, although a later one is joinable", {soon, soonNoLink}, u"Soon, no link"_s},
        {"only one under way without a link", {underWayNoLink}, u"Under way, no link"_s},
        {"nothing upcoming", {allDay}, std::nullopt},
    };
    for (const auto& each : cases) {
        const std::optional<Meeting> featured = Meeting::featured(each.meetings, now);
        EXPECT_EQ(featured ? std::optional(featured->title) : std::nullopt, each.featured) << each.name;
    }
}

TEST(MeetingRecord, ServicesAreNamedByTheirDisplayNamesOnly)
{
    EXPECT_EQ(MeetingService(MeetingService::gotomeeting).rawValue(), u"GoTo Meeting"_s);
    // The raw value is the display name, with its capitals and space. The enumerator's own name is
    // not accepted, as the next line shows.
    EXPECT_EQ(MeetingService::fromRawValue(u"Slack Huddle"), MeetingService::slack);
    EXPECT_EQ(MeetingService::fromRawValue(u"slack"), std::nullopt);
    // The number is the size of the matcher table and has to change with it when a matcher is
    // added or removed.
    EXPECT_EQ(MeetingService::matchers().size(), 16) << "every pattern compiles";
}

} // namespace
} // namespace tarnwick::test
