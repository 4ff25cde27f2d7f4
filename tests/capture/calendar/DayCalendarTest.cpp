/*
 * Checks how a day's meetings become the list a calendar shows, and the small texts, symbols,
 * colours and sizes that go with it. The main path has three steps: split() picks and clips the
 * meetings of one local day, rows() orders them with their times and the now row, and window()
 * cuts out the part that fits. Most tests feed one step's result into the next and compare it as
 * short strings, so that order, content and state are checked together. Times are built by at()
 * around the fixed kToday in Prague, so results do not hang on the date of the run.
 */
#include "capture/calendar/CalendarSize.h"
#include "capture/calendar/DayCalendar.h"

#include "platform/text/PseudoBundle.h"

#include "support/ScopedEnvironment.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <time.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// Prague moves its clocks from 02:00 to 03:00 on 28 March 2027: that day
// has 23 hours, so a day's end is not its start plus 24 hours.
const QTimeZone kPrague("Europe/Prague");
// Because of the clock change, hour 2 does not exist on this day; at() should be given it only
// with another day's offset, as the first test does.
const QDate kToday(2027, 3, 28);

// The offset is added to the date and not to the time, so at(0, 0, 1) is the next midnight
// although only 23 hours lie between it and at(0).
QDateTime at(int hour, int minute = 0, int dayOffset = 0)
{
    return QDateTime(kToday.addDays(dayOffset), QTime(hour, minute), kPrague);
}

// The id doubles as the title, so a test of title order sees the ids unless it sets another title.
Meeting meeting(const QString& id, const QDateTime& start, const QDateTime& end, bool allDay = false)
{
    Meeting made;
    made.id = id;
    made.title = id;
    made.start = start;
    made.end = end;
    made.isAllDay = allDay;
    return made;
}

// The day of the month is printed with each time, so an end clipped to the next midnight reads "29
// 00:00" and cannot be taken for the day's start.
QStringList blockTexts(const QList<DayBlock>& blocks)
{
    QStringList texts;
    for (const DayBlock& block : blocks)
        texts << block.id() + u' ' + block.start.toTimeZone(kPrague).toString(u"d HH:mm"_s) + u'-'
                     + block.end.toTimeZone(kPrague).toString(u"d HH:mm"_s);
    return texts;
}

// Each row as its id and a letter for its time: "now", "a1 p", "all-x c".
QStringList rowTexts(const QList<DayRow>& rows)
{
    QStringList texts;
    for (const DayRow& row : rows) {
        if (row.isNow()) {
            texts << u"now"_s;
            continue;
        }
        // A time that is neither past nor current is written as "u", for a meeting still to come.
        const char letter = row.time == DayRow::Time::past ? 'p' : row.time == DayRow::Time::current ? 'c' : 'u';
        texts << row.id() + u' ' + QChar::fromLatin1(letter);
    }
    return texts;
}

TEST(DayCalendar, MeetingsAreClippedToTheDayAndThoseOnlyTouchingItsEdgesAreLeftOut)
{
    // Stops here if the system has no data for the zone, since the expected times would mean
    // nothing.
    ASSERT_TRUE(kPrague.isValid());
    const QList<Meeting> meetings{
        meeting(u"late"_s, at(23), at(2, 0, 1)),
        meeting(u"overnight"_s, at(22, 0, -1), at(1)),
        meeting(u"endsAtStart"_s, at(23, 0, -1), at(0)),
        meeting(u"startsAtEnd"_s, at(0, 0, 1), at(1, 0, 1)),
        meeting(u"across"_s, at(12, 0, -1), at(12, 0, 1)),
        meeting(u"lunch"_s, at(12), at(13)),
    };
    const DayCalendar::Split day = DayCalendar::split(meetings, at(15), kPrague);
    EXPECT_TRUE(day.allDay.isEmpty());
    // Order goes by the clipped start. "across" really began ten hours before "overnight", but
    // both blocks start at 00:00 here, so the earlier end, 01:00, puts "overnight" first.
    EXPECT_EQ(blockTexts(day.blocks), QStringList({u"overnight 28 00:00-28 01:00"_s, u"across 28 00:00-29 00:00"_s,
                                                   u"lunch 28 12:00-28 13:00"_s, u"late 28 23:00-29 00:00"_s}));
    EXPECT_EQ(day.blocks[1].start.secsTo(day.blocks[1].end), 23 * 3600) << "the short day of the clock change";
    EXPECT_EQ(day.blocks[2].meeting, meetings[5]) << "the record comes whole";
}

TEST(DayCalendar, TheDayIsTheLocalZonesWhenNoneIsGiven)
{
    ScopedEnvironment environment;
    environment.set("TZ", "Europe/Prague");
    // The C library keeps the zone it has read, so a change of TZ takes effect for certain only
    // after tzset().
    tzset();
    // 23:30 UTC on the 27th is already the 28th in Prague.
    const QDateTime present(QDate(2027, 3, 27), QTime(23, 30), QTimeZone::utc());
    // In UTC the day would still be the 27th and would hold both meetings: "early" runs from 23:15
    // to 23:45 UTC. Only the Prague day leaves "eve" out.
    const DayCalendar::Split day =
        DayCalendar::split({meeting(u"early"_s, at(0, 15), at(0, 45)), meeting(u"eve"_s, at(20, 0, -1), at(21, 0, -1))},
                           present);
    // The zone can go back before the check because blockTexts converts to Prague explicitly and
    // does not use the local zone.
    environment.unset("TZ");
    tzset();
    EXPECT_EQ(blockTexts(day.blocks), QStringList({u"early 28 00:15-28 00:45"_s}));
}

TEST(DayCalendar, AnAllDayMeetingOfThreeDaysIsOnEachOfThemAndAlwaysCurrent)
{
    // Runs from midnight on the 27th to midnight on the 30th. The end is exclusive, so the trip
    // covers the 27th, 28th and 29th.
    const Meeting trip = meeting(u"trip"_s, at(0, 0, -1), at(0, 0, 2), true);
    for (int offset : {-1, 0, 1}) {
        for (int hour : {0, 9, 23}) {
            const QDateTime present = at(hour, 0, offset);
            const DayCalendar::Split day = DayCalendar::split({trip}, present, kPrague);
            ASSERT_EQ(day.allDay, QList<Meeting>{trip}) << offset << ' ' << hour;
            EXPECT_EQ(rowTexts(DayCalendar::rows(day.allDay, day.blocks, present)), QStringList{u"all-trip c"_s})
                << "no timed meetings, so no now row";
        }
    }
    EXPECT_TRUE(DayCalendar::split({trip}, at(0, 0, 2), kPrague).allDay.isEmpty()) << "it ends as that day starts";
}

TEST(DayCalendar, TiesGoByEndThenTitleAndAllDayTiesByTitle)
{
    // The timed meetings all start at 9:00, and "a" comes last because it ends an hour later.
    // Among the all-day ones "early" leads by its start on the day before, though plain text order
    // would put it after the capitals; "Y" precedes "Z" in spite of its later end.
    QList<Meeting> meetings{meeting(u"b"_s, at(9), at(10)), meeting(u"a"_s, at(9), at(11)),
                            meeting(u"c"_s, at(9), at(10)), meeting(u"Z"_s, at(0), at(0, 0, 1), true),
                            meeting(u"Y"_s, at(0), at(0, 0, 2), true), meeting(u"early"_s, at(0, 0, -1), at(0, 0, 1), true)};
    meetings[2].title = u"B"_s; // "B" sorts before "b" as plain text, not in the user's collation
    const DayCalendar::Split day = DayCalendar::split(meetings, at(8), kPrague);
    QStringList order;
    for (const DayBlock& block : day.blocks)
        order << block.meeting.title;
    EXPECT_EQ(order, QStringList({u"B"_s, u"b"_s, u"a"_s}));
    order.clear();
    for (const Meeting& each : day.allDay)
        order << each.title;
    EXPECT_EQ(order, QStringList({u"early"_s, u"Y"_s, u"Z"_s}));
}

TEST(DayCalendar, TheNowRowStandsBeforeTheFirstMeetingStillToStart)
{
    // The blocks are made once and used with three different times below, since rows() judges past
    // and current by the time it is given and not by the one passed to split().
    const QList<DayBlock> blocks = DayCalendar::split({meeting(u"done"_s, at(8), at(9)), meeting(u"endsNow"_s, at(9), at(10)),
                                                       meeting(u"startsNow"_s, at(10), at(11)),
                                                       meeting(u"later"_s, at(12), at(13))},
                                                      at(10), kPrague)
                                       .blocks;
    const QList<Meeting> allDay{meeting(u"holiday"_s, at(0), at(0, 0, 1), true)};
    // The borders at 10:00 are the point: a meeting that ends at this moment is past, one that
    // starts at it is current, and the now row goes after the current one. Before the first
    // meeting it leads the timed rows, and after the last it closes them.
    const struct {
        QDateTime now;
        QStringList rows;
    } cases[] = {
        {at(10), {u"all-holiday c"_s, u"done p"_s, u"endsNow p"_s, u"startsNow c"_s, u"now"_s, u"later u"_s}},
        {at(7), {u"all-holiday c"_s, u"now"_s, u"done u"_s, u"endsNow u"_s, u"startsNow u"_s, u"later u"_s}},
        {at(20), {u"all-holiday c"_s, u"done p"_s, u"endsNow p"_s, u"startsNow p"_s, u"later p"_s, u"now"_s}},
    };
    for (const auto& each : cases)
        EXPECT_EQ(rowTexts(DayCalendar::rows(allDay, blocks, each.now)), each.rows) << each.now.toString().toStdString();
    EXPECT_TRUE(DayCalendar::rows({}, {}, at(10)).isEmpty()) << "a day without meetings has no rows";
}

// Ten events an hour apart from 08:00; at 12:30 events 0 to 3 have ended
// and event 4 (12:00) is under way, so the now row follows it.
QList<DayRow> tenEvents(const QDateTime& now, bool withAllDay = false)
{
    // Each event lasts 50 minutes, which leaves a gap of ten: at 12:55 event 4 is over and event 5
    // has not begun.
    QList<Meeting> meetings;
    for (int at_ = 0; at_ < 10; ++at_)
        meetings << meeting(u"e%1"_s.arg(at_), at(8 + at_), at(8 + at_, 50));
    if (withAllDay)
        meetings << meeting(u"holiday"_s, at(0), at(0, 0, 1), true);
    const DayCalendar::Split day = DayCalendar::split(meetings, now, kPrague);
    return DayCalendar::rows(day.allDay, day.blocks, now);
}

TEST(DayCalendar, TheWindowOpensAtTheLastEndedEventAndShiftsWithinTheDay)
{
    const QList<DayRow> rows = tenEvents(at(12, 55)); // e0…e4 ended, e5 at 13:00 next
    // The limit counts meetings and not the now row. The first one shown is event 4 plus the
    // shift, kept within the day: with limit 3, a shift of -5 gives -1 and becomes 0, and a shift
    // of 20 gives 24 and becomes 10 - 3 = 7. The flags tell whether meetings remain before or
    // after those shown.
    const struct {
        int limit;
        int shift;
        QStringList shown;
        bool earlier;
        bool later;
    } cases[] = {
        {3, 0, {u"e4 p"_s, u"now"_s, u"e5 u"_s, u"e6 u"_s}, true, true},
        {3, -5, {u"e0 p"_s, u"e1 p"_s, u"e2 p"_s}, false, true},
        {3, 20, {u"e7 u"_s, u"e8 u"_s, u"e9 u"_s}, true, false},
        {3, 1, {u"now"_s, u"e5 u"_s, u"e6 u"_s, u"e7 u"_s}, true, true},
        {3, -1, {u"e3 p"_s, u"e4 p"_s, u"now"_s, u"e5 u"_s}, true, true},
        {6, 0, {u"e4 p"_s, u"now"_s, u"e5 u"_s, u"e6 u"_s, u"e7 u"_s, u"e8 u"_s, u"e9 u"_s}, true, false},
        {20, 0, rowTexts(rows), false, false},
    };
    for (const auto& each : cases) {
        const DayCalendar::Window shown = DayCalendar::window(rows, each.limit, false, each.shift);
        EXPECT_EQ(rowTexts(shown.rows), each.shown) << each.limit << ' ' << each.shift;
        EXPECT_EQ(shown.earlier, each.earlier) << each.limit << ' ' << each.shift;
        EXPECT_EQ(shown.later, each.later) << each.limit << ' ' << each.shift;
    }
}

TEST(DayCalendar, TheWindowKeepsAllDayRowsAndShowsTheEdgesOfTheDay)
{
    // The all-day row neither uses up the limit nor counts as something earlier. At 22:00 the last
    // ended event is number 9, but the window moves back to 7 so that three still fit.
    const struct {
        QDateTime now;
        QStringList shown;
        bool earlier;
        bool later;
    } cases[] = {
        // Everything past: the last three events, then the now row.
        {at(22), {u"all-holiday c"_s, u"e7 p"_s, u"e8 p"_s, u"e9 p"_s, u"now"_s}, true, false},
        // Everything to come: the now row first, from event 0.
        {at(6), {u"all-holiday c"_s, u"now"_s, u"e0 u"_s, u"e1 u"_s, u"e2 u"_s}, false, true},
    };
    for (const auto& each : cases) {
        const DayCalendar::Window shown = DayCalendar::window(tenEvents(each.now, true), 3, false, 0);
        EXPECT_EQ(rowTexts(shown.rows), each.shown);
        EXPECT_EQ(shown.earlier, each.earlier);
        EXPECT_EQ(shown.later, each.later);
    }
    // With the long flag set, the limit of 0 and the shift of 4 have no effect.
    const QList<DayRow> all = tenEvents(at(12, 30), true);
    EXPECT_EQ(DayCalendar::window(all, 0, true, 4), (DayCalendar::Window{all, false, false})) << "long shows all";
    // All-day rows come first, so the first row alone is the holiday, and a shift has no timed
    // meetings to move through.
    const QList<DayRow> allDayOnly = tenEvents(at(12), true).mid(0, 1);
    EXPECT_EQ(DayCalendar::window(allDayOnly, 3, false, 2), (DayCalendar::Window{allDayOnly, false, false}));
}

TEST(DayCalendar, EachMeetingHasTheSymbolOfItsFirstRuleThatHolds)
{
    Meeting plain = meeting(u"m"_s, at(9), at(10));
    // Copied before the attendee is added, so this is the one record without attendees.
    Meeting alone = plain;
    plain.attendees = {u"Ada"_s};
    // From here each record builds on the one before and adds a single trait. The declined one is
    // therefore also all-day and has a link, a place and an attendee, which proves the order of
    // the rules and not just each rule by itself.
    Meeting placed = plain;
    placed.location = u"Room 4"_s;
    Meeting call = placed;
    call.link = MeetingLink{MeetingService::zoom, QUrl(u"https://zoom.us/j/1"_s)};
    Meeting allDay = call;
    allDay.isAllDay = true;
    Meeting declined = allDay;
    declined.declined = true;
    const struct {
        Meeting meeting;
        const char* symbol;
    } cases[] = {{declined, "xmark"}, {allDay, "sun.max.fill"}, {call, "video.fill"},
                 {placed, "mappin"},  {alone, "calendar"},      {plain, "person.2.fill"}};
    for (const auto& each : cases)
        EXPECT_EQ(DayCalendar::symbol(each.meeting), QString::fromLatin1(each.symbol));
}

TEST(DayCalendar, DurationsReadInWholeMinutesAndHours)
{
    // Seconds are rounded to the nearest minute before the hours are split off: 3570 seconds are
    // 59.5 minutes, which become 60 and read "1 hr", not "60 mins". Negative lengths count as
    // zero.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {{29, "0 mins"},     {30, "1 min"},        {89, "1 min"},   {2700, "45 mins"},
                 {3570, "1 hr"},     {3600, "1 hr"},       {3660, "1 hr 1 min"}, {3900, "1 hr 5 mins"},
                 {7200, "2 hrs"},    {5400, "1 hr 30 mins"}, {-30, "0 mins"}, {-3600, "0 mins"}};
    for (const auto& each : cases)
        EXPECT_EQ(DayCalendar::durationText(each.seconds), QString::fromUtf8(each.text)) << each.seconds;
}

TEST(DayCalendar, TheNextLineCountsAtLeastAMinute)
{
    const QDateTime now = at(10);
    // Twenty seconds would round to no minutes, and a start ten minutes ago is negative; both are
    // raised to one minute.
    EXPECT_EQ(DayCalendar::nextText(now, now.addSecs(20)), u"next in 1 min"_s);
    EXPECT_EQ(DayCalendar::nextText(now, now.addSecs(-600)), u"next in 1 min"_s);
    EXPECT_EQ(DayCalendar::nextText(now, now.addSecs(90 * 60)), u"next in 1 hr 30 mins"_s);
    EXPECT_EQ(DayCalendar::nextText(now, std::nullopt), u"nothing more today"_s);
}

TEST(DayCalendar, ColoursAreSixHexDigitsAfterAtMostOneHash)
{
    const DayCalendar::Rgb expected{0x1A / 255.0, 0x2B / 255.0, 0x3C / 255.0};
    EXPECT_EQ(DayCalendar::rgb(u"#1A2B3C"_s), expected);
    EXPECT_EQ(DayCalendar::rgb(u"1a2b3c"_s), expected);
    // Some of these have six characters but not six hex digits. A general number parser may accept
    // a sign, a leading space or "0x", so the digits have to be checked one by one or in an equal
    // way.
    for (const char* bad : {"#12345", "##123456", "#12345G", "0x1234", "+12345", " 12345", "#1234567", ""})
        EXPECT_EQ(DayCalendar::rgb(QString::fromLatin1(bad)), std::nullopt) << bad;
    // The channels are made linear before they are weighted: 128 / 255 is about 0.502, which
    // becomes about 0.216 for the grey, not 0.502. The fallback of -1 keeps a missing value from
    // passing as black's 0.
    const struct {
        const char* hex;
        double luminance;
    } cases[] = {{"000000", 0}, {"#FFFFFF", 1}, {"#FF0000", 0.2126}, {"00FF00", 0.7152}, {"#808080", 0.2158605}};
    for (const auto& each : cases)
        EXPECT_NEAR(DayCalendar::luminance(QString::fromLatin1(each.hex)).value_or(-1), each.luminance, 1e-6)
            << each.hex;
    EXPECT_EQ(DayCalendar::luminance(u"#12345G"_s), std::nullopt);
}

TEST(DayCalendar, OnlyGoogleCalendarsOwnHttpsPagesAreCalendarPages)
{
    // The refused addresses on Google's names differ from an accepted form in one respect each:
    // the scheme, the path, a host that merely begins with the right name, a user name, or a port.
    const struct {
        const char* url;
        bool page;
    } cases[] = {
        {"https://www.google.com/calendar/event?eid=abc", true},
        {"https://calendar.google.com/calendar/r/eventedit/abc", true},
        {"http://www.google.com/calendar/event?eid=abc", false},
        {"https://www.google.com/url?q=https://evil.example", false},
        {"https://calendar.google.com.evil.example/calendar/", false},
        {"https://user@calendar.google.com/calendar/", false},
        {"https://calendar.google.com:8443/calendar/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& each : cases) {
        Meeting invited = meeting(u"m"_s, at(9), at(10));
        invited.webURL = QUrl(QString::fromLatin1(each.url));
        EXPECT_EQ(DayCalendar::calendarPage(invited).has_value(), each.page) << each.url;
    }
    EXPECT_EQ(DayCalendar::calendarPage(meeting(u"m"_s, at(9), at(10))), std::nullopt);
}

TEST(DayCalendar, SizesReadTheirStoredWordAndAnythingElseIsShort)
{
    // The stored word is matched with its case, so "Long" is as unknown as "huge" and falls back
    // to short.
    const struct {
        std::optional<QString> stored;
        CalendarSize size;
    } cases[] = {{u"short"_s, CalendarSize::shortDay}, {u"medium"_s, CalendarSize::mediumDay},
                 {u"long"_s, CalendarSize::longDay},   {u"Long"_s, CalendarSize::shortDay},
                 {u"huge"_s, CalendarSize::shortDay},  {std::nullopt, CalendarSize::shortDay}};
    for (const auto& each : cases)
        EXPECT_EQ(CalendarSize::stored(each.stored), each.size) << each.stored.value_or(u"none"_s).toStdString();
    // One string per size holds its word, title, row limit and whether it shows everything. The
    // long size pairs a limit of 0 with that flag, so the 0 must not be read as "no rows".
    QStringList seen;
    for (CalendarSize size : CalendarSize::allCases)
        seen << size.rawValue() + u' ' + size.title() + u' ' + QString::number(size.rowLimit()) + u' '
                    + QString::number(size.showsAll());
    EXPECT_EQ(seen, QStringList({u"short Short 3 0"_s, u"medium Medium 6 0"_s, u"long Long 0 1"_s}));

    // Installed only after the plain titles have been compared, since from here a title is
    // expected in its marked, translated form.
    PseudoBundle pseudo;
    pseudo.install();
    EXPECT_EQ(CalendarSize(CalendarSize::shortDay).title(), u"⟦Short⟧"_s);
}

} // namespace
} // namespace tarnwick::test
