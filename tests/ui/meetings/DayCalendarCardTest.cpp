/*
 * Drives the day calendar card as a user would, with a served calendar and a clock that the tests
 * move by hand. Events pass from MeetingWorld through its meeting centre to the card, and the
 * tests read back the rows, header and popovers. The card is built on first use, so events and
 * sizes set before that are there when it comes on screen, and later changes must reach a card
 * already shown. Unless a test advances the clock, the present is 11:55 on 28 March 2027 in
 * Prague.
 */
#include "ui/meetings/DayCalendarCard.h"

#include "capture/calendar/CalendarSize.h"
#include "capture/calendar/DayCalendar.h"
#include "core/theme/ColorMath.h"
#include "core/theme/ThemeRoles.h"
#include "ui/kit/SymbolButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/meetings/CalendarSizePicker.h"
#include "ui/meetings/DayCalendarHeader.h"
#include "ui/meetings/DayCalendarInk.h"
#include "ui/meetings/DayEventDetails.h"
#include "ui/meetings/DayEventRow.h"
#include "ui/meetings/DayNowRow.h"
#include "ui/meetings/EventLabel.h"
#include "ui/meetings/EventNode.h"
#include "ui/meetings/PlainTextButton.h"
#include "ui/meetings/TimelineRail.h"

#include "core/theme/ThemeFixture.h"
#include "ui/meetings/MeetingWorld.h"

#include <QLayout>
#include <QLocale>
#include <QTest>
#include <QFutureInterface>

#include <QCoro/QCoroFuture>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

// A fixed zone keeps the expected times independent of the machine's own zone.
const QTimeZone kPrague("Europe/Prague");

// Day offset 0 is the Sunday on which summer time starts in Prague: clocks go from 02:00 to 03:00.
// Avoid hour 2 on that day, as those times don't exist; with an offset of 1 they do.
QDateTime prague(int hour, int minute = 0, int dayOffset = 0)
{
    return QDateTime(QDate(2027, 3, 28).addDays(dayOffset), QTime(hour, minute), kPrague);
}

// The uid doubles as the title, so tests find a row by the uid they gave it. Lines in extra are
// raw iCalendar and must each end in CRLF.
QByteArray timed(const QByteArray& uid, const QDateTime& start, const QDateTime& end, const QByteArray& extra = {})
{
    return MeetingWorld::event(uid, start, end, uid, extra);
}

// Ten events an hour apart from 08:00, each 50 minutes long.
QList<QByteArray> tenEvents()
{
    QList<QByteArray> made;
    // The ten minutes between events matter: at 11:55 e3 has ended at 11:50 and e4 starts at
    // 12:00, so the present falls in a gap and no event is under way.
    for (int at = 0; at < 10; ++at)
        made << timed("e" + QByteArray::number(at), prague(8 + at), prague(8 + at, 50));
    return made;
}

QByteArray threeDayTrip()
{
    // The end date is exclusive, as in iCalendar: 27 to 30 March covers the 27th, 28th and 29th,
    // which makes today the middle day.
    return MeetingWorld::allDayEvent("trip", QDate(2027, 3, 27), QDate(2027, 3, 30), "Trip");
}

// Holds one world and at most one card for each test. Members are destroyed in reverse order, so
// card_ goes first, while the services and the counter its callback uses still exist; keep it
// declared last.
class DayCalendarCardTest : public CurrentThemeTest {
protected:
    void SetUp() override
    {
        // Theme and mode are set before any widget exists, so the inks and opacities compared
        // below don't depend on an earlier test.
        use(plainTheme());
        Theme::setDark(false);
    }

    // Builds and shows the card on the first call and returns the same one afterwards. The helpers
    // rows, header, eventRow and nowRow come through here, so calling any of them brings the card
    // on screen; serve events first if its first refresh is to find them.
    DayCalendarCard& card()
    {
        if (!card_) {
            card_ = std::make_unique<DayCalendarCard>(DayCalendarCard::Services{
                world.center, world.calendar, world.defaults, world.clock, [this] { ++settingsOpened; }});
            card_->resize(260, card_->sizeHint().height());
            card_->show();
            // Coming on screen starts the watcher, whose first refresh runs.
            spinUntil([&] { return !world.center.isRefreshing(); });
        }
        return *card_;
    }

    // Writes the stored setting instead of calling the card, which has to notice the change
    // itself. The text is not checked here, so tests can store unknown sizes too.
    void useSize(const char* size) { world.defaults.set(QString(CalendarSize::kKey), QString::fromLatin1(size)); }

    // Each shown row: "now", "all <title>" or the event's title.
    QStringList rows()
    {
        QStringList made;
        for (const DayRow& row : card().shownRows()) {
            if (row.isNow())
                made << u"now"_s;
            else if (const DayRow::AllDay* allDay = row.allDay())
                made << u"all "_s + allDay->meeting.title;
            else
                made << row.event()->block.meeting.title;
        }
        return made;
    }

    // Matches on the exact title and takes the first hit, so titles within a test should differ.
    // All-day rows are found as well, since they are the same widget type.
    DayEventRow& eventRow(const QString& title)
    {
        for (QWidget* widget : card().rowWidgets()) {
            if (auto* row = qobject_cast<DayEventRow*>(widget); row && row->meeting().title == title)
                return *row;
        }
        ADD_FAILURE() << "no row " << title.toStdString();
        static DayEventRow* none = nullptr;
        return *none;
    }

    // Null when the present is not among the rows, as on a day with only all-day events or after
    // shifting far enough. Callers check for that before they use it.
    DayNowRow* nowRow()
    {
        for (QWidget* widget : card().rowWidgets()) {
            if (auto* row = qobject_cast<DayNowRow*>(widget))
                return row;
        }
        return nullptr;
    }

    DayCalendarHeader& header() { return card().header(); }

    // A click through the window, as the desktop delivers it: an open
    // popover sees it first.
    static void click(QWidget& target)
    {
        QTest::mouseClick(target.window()->windowHandle(), Qt::LeftButton, {},
                          target.mapTo(target.window(), target.rect().center()));
        // Handling one event can post another, so a few rounds let the effects of the click arrive
        // before the test reads them.
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    MeetingWorld world{prague(11, 55)};
    int settingsOpened = 0;
    std::unique_ptr<DayCalendarCard> card_;
};

TEST_F(DayCalendarCardTest, MediumShowsSixEventsAroundThePresentWithAllDayRowsAboveAndLongShowsAll)
{
    QList<QByteArray> events = tenEvents();
    events << threeDayTrip();
    world.serve(events);
    useSize("medium");
    // At 11:55 e0 to e3 have ended and e4 is next.
    EXPECT_EQ(rows(), QStringList({u"all Trip"_s, u"e3"_s, u"now"_s, u"e4"_s, u"e5"_s, u"e6"_s, u"e7"_s, u"e8"_s}));
    EXPECT_TRUE(header().earlierButton().isVisible());
    // Both directions are open because e0 to e2 lie above the window and e9 below it.
    EXPECT_TRUE(header().earlierButton().isEnabled());
    EXPECT_TRUE(header().laterButton().isEnabled());
    EXPECT_FALSE(header().nowButton().isVisible());

    useSize("long");
    EXPECT_EQ(rows().size(), 12) << "the trip, ten events and the now row";
    EXPECT_FALSE(header().earlierButton().isVisible());
    EXPECT_FALSE(header().laterButton().isVisible());

    // An unknown size falls back to three events, e3 to e5, again with the trip and the now row on
    // top of that number.
    useSize("whatever");
    EXPECT_EQ(rows(), QStringList({u"all Trip"_s, u"e3"_s, u"now"_s, u"e4"_s, u"e5"_s})) << "read as short";
}

TEST_F(DayCalendarCardTest, LaterUntilBlockedThenNowReturnsToThePresent)
{
    world.serve(tenEvents());
    const QStringList present = rows();
    EXPECT_EQ(present, QStringList({u"e3"_s, u"now"_s, u"e4"_s, u"e5"_s}));
    int clicks = 0;
    // The limit of 20 ends the loop should the button never become blocked, so the count below
    // fails instead of the test hanging.
    while (header().laterButton().isEnabled() && clicks < 20) {
        QTest::mouseClick(&header().laterButton(), Qt::LeftButton);
        ++clicks;
    }
    // Each click moves the window by one event. It starts at index 3 and can go no further than 10
    // - 3 = 7, which takes four clicks.
    EXPECT_EQ(clicks, 4);
    // The present lies between e3 and e4, outside this window, so the now row is gone.
    EXPECT_EQ(rows(), QStringList({u"e7"_s, u"e8"_s, u"e9"_s}));
    EXPECT_TRUE(header().laterButton().isVisible()) << "shown, but blocked";
    EXPECT_DOUBLE_EQ(header().laterButton().disabledOpacity(), DayCalendarHeader::kBlockedOpacity);
    ASSERT_TRUE(header().nowButton().isVisible());
    EXPECT_EQ(header().nowButton().toolTip(), u"Back to the current time"_s);

    QTest::mouseClick(&header().nowButton(), Qt::LeftButton);
    EXPECT_EQ(card().shift(), 0);
    EXPECT_EQ(rows(), present);
    EXPECT_FALSE(header().nowButton().isVisible());

    // Three steps back from index 3 reach index 0, where the earlier button is blocked in turn.
    QTest::mouseClick(&header().earlierButton(), Qt::LeftButton);
    QTest::mouseClick(&header().earlierButton(), Qt::LeftButton);
    QTest::mouseClick(&header().earlierButton(), Qt::LeftButton);
    EXPECT_EQ(rows(), QStringList({u"e0"_s, u"e1"_s, u"e2"_s}));
    EXPECT_FALSE(header().earlierButton().isEnabled());
}

TEST_F(DayCalendarCardTest, RowsTellTheTimeLeftOrTheLengthAndEndedRowsFade)
{
    // One event of each kind at 11:55: two under way, one over and one to come. The standup ends
    // at 11:55:30, which shows that a part of a minute is rounded up.
    world.serve({timed("standup", prague(11, 10), prague(11, 55, 0).addSecs(30)), timed("review", prague(11, 30), prague(12, 40)),
                 timed("done", prague(10), prague(10, 45)), timed("next", prague(13), prague(14, 30))});
    useSize("long");
    EXPECT_EQ(eventRow(u"standup"_s).label().detail().text(), u"ends in 1 min"_s) << "30 seconds left";
    // An event under way tells the time left, 11:55 to 12:40; one that is over or still to come
    // tells its full length.
    EXPECT_EQ(eventRow(u"review"_s).label().detail().text(), u"ends in 45 mins"_s);
    EXPECT_EQ(eventRow(u"next"_s).label().detail().text(), u"1 hr 30 mins"_s);
    EXPECT_EQ(eventRow(u"review"_s).time().text(), u"11:30"_s);

    DayEventRow& done = eventRow(u"done"_s);
    EXPECT_EQ(done.label().detail().text(), u"45 mins"_s);
    EXPECT_DOUBLE_EQ(done.timeOpacity(), 0.8);
    // Faded, but never below 4.5:1 on the card.
    EXPECT_NE(done.time().ink(), eventRow(u"review"_s).time().ink());
    // The mask drops the alpha byte that QRgb carries on top, leaving the plain colour values for
    // the contrast sum.
    EXPECT_GE(Theme::contrastRatio(done.time().ink().rgb() & 0xFFFFFF, DayCalendarInk::ground().rgb() & 0xFFFFFF),
              4.5);
    EXPECT_DOUBLE_EQ(done.label().opacity(), 0.8);
    EXPECT_DOUBLE_EQ(done.node().opacity(), 0.75);
    EXPECT_TRUE(eventRow(u"review"_s).label().isLive());
    EXPECT_DOUBLE_EQ(eventRow(u"review"_s).label().opacity(), 1.0);
    EXPECT_EQ(eventRow(u"review"_s).label().toolTip(), u"review — 11:30–12:40"_s);

    ASSERT_NE(nowRow(), nullptr);
    EXPECT_EQ(nowRow()->time().text(), u"11:55"_s);
    // The theme's font decides the column: no time is cut, every rail in line.
    const int widest = QFontMetrics(nowRow()->time().font()).horizontalAdvance(u"00:00"_s);
    EXPECT_GE(nowRow()->time().width(), widest);
    EXPECT_EQ(eventRow(u"review"_s).time().width(), nowRow()->time().width());
    EXPECT_EQ(eventRow(u"review"_s).rail().x(), nowRow()->rail().x());
    // Counts to the 13:00 event, the first that has not started; the two under way are passed
    // over.
    EXPECT_EQ(nowRow()->next().text(), u"next in 1 hr 5 mins"_s);
}

TEST_F(DayCalendarCardTest, ANightMeetingShowsFromMidnightAndSameStartsGoByEndThenTitle)
{
    // Listed out of order on purpose of the sort: b and c share start and end and go by title,
    // while a comes after them because it ends at 16:00, so the end time outranks the title.
    world.serve({timed("night", prague(22, 0, -1), prague(1)), timed("b", prague(14), prague(15)),
                 timed("a", prague(14), prague(16)), timed("c", prague(14), prague(15)),
                 timed("late", prague(23), prague(2, 0, 1))});
    useSize("long");
    EXPECT_EQ(rows(), QStringList({u"night"_s, u"now"_s, u"b"_s, u"c"_s, u"a"_s, u"late"_s}));
    // Events that cross midnight are cut to today. Night, from 22:00 to 01:00, keeps only 00:00 to
    // 01:00, and late, from 23:00 to 02:00, keeps 23:00 to 24:00.
    EXPECT_EQ(eventRow(u"night"_s).time().text(), u"00:00"_s);
    EXPECT_EQ(eventRow(u"night"_s).label().detail().text(), u"1 hr"_s) << "its part of today";
    EXPECT_EQ(eventRow(u"late"_s).label().detail().text(), u"1 hr"_s) << "until midnight";
}

TEST_F(DayCalendarCardTest, ComingOnScreenStartsTheMeetingWatcher)
{
    EXPECT_FALSE(world.center.lastRefresh().isValid());
    // The call returns only after waiting for the refresh to end, so its time can be read straight
    // away.
    card();
    EXPECT_TRUE(world.center.lastRefresh().isValid()) << "its first refresh ran";
}

TEST_F(DayCalendarCardTest, TheMinuteMovesTheRowsOnTheClock)
{
    world.serve(tenEvents());
    // This first reading also puts the card on screen before the clock moves, so the change has to
    // reach rows that already exist.
    EXPECT_EQ(rows(), QStringList({u"e3"_s, u"now"_s, u"e4"_s, u"e5"_s}));
    world.clock->advance(std::chrono::minutes(6)); // 12:01, e4 under way
    ASSERT_TRUE(spinUntil([&] { return nowRow() && nowRow()->time().text() == u"12:01"_s; }));
    // The window keeps its three events; only the now row moves, below e4, which started at 12:00
    // and has 49 of its 50 minutes left.
    EXPECT_EQ(rows(), QStringList({u"e3"_s, u"e4"_s, u"now"_s, u"e5"_s}));
    EXPECT_EQ(eventRow(u"e4"_s).label().detail().text(), u"ends in 49 mins"_s);
}

TEST_F(DayCalendarCardTest, AllDayRowsReadAllDayStayNeutralAndShowOnlyTheirPlace)
{
    world.serve({threeDayTrip(),
                 MeetingWorld::allDayEvent("fair", QDate(2027, 3, 28), QDate(2027, 3, 29), "Fair",
                                           "LOCATION:Hall 3\r\n"),
                 MeetingWorld::allDayEvent("off", QDate(2027, 3, 28), QDate(2027, 3, 29), "Day off",
                                           "URL:https://meet.google.com/abc-defg-hij\r\n"
                                           "ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.org\r\n")});
    // Trip began the day before and so leads; the other two start today and go by title.
    EXPECT_EQ(rows(), QStringList({u"all Trip"_s, u"all Day off"_s, u"all Fair"_s})) << "by start, then title; no now row";
    DayEventRow& fair = eventRow(u"Fair"_s);
    EXPECT_EQ(fair.time().text(), u"All day"_s);
    // Twice the font height shows that the text wrapped; the one pixel less allows for rounding.
    EXPECT_GE(fair.time().height(), 2 * QFontMetrics(fair.time().font()).height() - 1) << "on two lines";
    EXPECT_FALSE(fair.label().isLive()) << "current, but all-day";
    // Colour and alpha are compared apart: rgb() ignores the alpha, which the next line checks
    // within a tolerance.
    EXPECT_EQ(fair.label().fill().rgb(), Theme::sidebarText(1).resolve().rgb());
    EXPECT_NEAR(fair.label().fill().alphaF(), 0.04, 0.01);
    EXPECT_EQ(fair.label().detail().text(), u"Hall 3"_s);
    EXPECT_FALSE(eventRow(u"Trip"_s).label().detail().isVisible()) << "title only";
    EXPECT_EQ(eventRow(u"Trip"_s).label().toolTip(), u"Trip"_s);
    // The attendee line marks this event as declined, which shows as a ring, a struck-out title
    // and the cross symbol.
    DayEventRow& off = eventRow(u"Day off"_s);
    EXPECT_TRUE(off.node().isRing());
    EXPECT_TRUE(off.label().title().font().strikeOut());
    EXPECT_EQ(DayCalendar::symbol(off.meeting()), u"xmark"_s);
}

TEST_F(DayCalendarCardTest, AnEmptyDaySaysSoAndARefreshShowsTheSpinnerOverAnEmptyList)
{
    // The only event is tomorrow's, so the calendar is read with success and the day is still
    // empty.
    world.serve({timed("tomorrow", prague(9, 0, 1), prague(10, 0, 1))});
    EXPECT_TRUE(card().emptyText().isVisible());
    EXPECT_EQ(card().emptyText().text(), u"No events today"_s);
    EXPECT_FALSE(card().rowList().isVisible());
    EXPECT_TRUE(header().refreshButton().isVisible());
    EXPECT_FALSE(header().spinner().isVisible());

    // Holds the read until the test lets it go. A future, not a timer's
    // signal: QCoro hands a private signal's tag on as a null reference.
    QFutureInterface<void> gate;
    gate.reportStarted();
    // The read stays suspended until the gate is finished, which keeps the refresh under way for
    // the checks below. It refers to the local gate, so the refresh has to end before this test
    // returns.
    world.center.setReadDesktop([&](const QDateTime&, const QDateTime&) -> QCoro::Task<QList<Meeting>> {
        co_await gate.future();
        co_return QList<Meeting>();
    });
    QTest::mouseClick(&header().refreshButton(), Qt::LeftButton);
    ASSERT_TRUE(world.center.isRefreshing());
    EXPECT_TRUE(header().spinner().isVisible());
    EXPECT_FALSE(header().refreshButton().isVisible()) << "no second refresh from the card";
    // While the refresh runs, the list stands in for the text: with no rows known yet, the card
    // doesn't claim that the day is empty.
    EXPECT_TRUE(card().rowList().isVisible());
    EXPECT_TRUE(card().shownRows().isEmpty());
    EXPECT_FALSE(card().emptyText().isVisible());
    gate.reportFinished();
    ASSERT_TRUE(spinUntil([&] { return !world.center.isRefreshing(); }));
    EXPECT_TRUE(card().emptyText().isVisible());
    EXPECT_TRUE(header().refreshButton().isVisible());
}

TEST_F(DayCalendarCardTest, WithoutACalendarOrAfterAFailureTheHintOpensTheMeetingsSettings)
{
    // Real meetings are shown first, so that hiding the list later proves the message takes their
    // place.
    world.serve(tenEvents());
    ASSERT_FALSE(card().shownRows().isEmpty());
    EXPECT_FALSE(card().hintButton().isVisible());

    world.calendar.setLastError(u""_s);
    EXPECT_FALSE(card().hintButton().isVisible()) << "an empty error is none";
    world.calendar.setLastError(u"The calendar file can't be read."_s);
    EXPECT_TRUE(card().hintButton().isVisible());
    EXPECT_EQ(card().hintButton().label().text(), u"The calendar file can't be read."_s);
    EXPECT_FALSE(card().rowList().isVisible()) << "the message replaces older meetings";
    EXPECT_FALSE(card().emptyText().isVisible());
    EXPECT_EQ(card().hintButton().toolTip(), u"Open Settings ▸ Meetings"_s);
    QTest::mouseClick(&card().hintButton(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);

    world.calendar.setSource(MeetingSource::off);
    EXPECT_EQ(card().hintButton().label().text(), u"Connect a calendar in Settings ▸ Meetings"_s);
    world.calendar.setSource(MeetingSource::google);
    EXPECT_EQ(card().setupHint(), u"Connect a calendar in Settings ▸ Meetings"_s) << "not signed in";
}

TEST_F(DayCalendarCardTest, OnePopoverAtATimeAndClosingLeavesNoneOpen)
{
    QList<QByteArray> events = tenEvents();
    // Same uid and times as before, with a meeting link added, which gives the details their join
    // button.
    events[4] = timed("e4", prague(12), prague(12, 50), "URL:https://meet.google.com/abc-defg-hij\r\n");
    world.serve(events);
    DayEventRow& first = eventRow(u"e3"_s);
    DayEventRow& second = eventRow(u"e4"_s);
    click(first.label());
    EXPECT_EQ(card().opened(), first.meeting().id);
    // The panel may be made only after the popover counts as opened, so its contents have to be
    // waited for.
    ASSERT_TRUE(spinUntil([&] { return first.popover().panel() != nullptr; }));
    EXPECT_TRUE(first.popover().isPresented());

    // Goes through the window, so the open popover sees the press first. This single click must
    // both close it and open the second one.
    click(second.label());
    EXPECT_FALSE(first.popover().isPresented());
    EXPECT_TRUE(second.popover().isPresented());
    ASSERT_TRUE(spinUntil([&] { return second.popover().panel() != nullptr; }));
    auto* details = second.popover().panel()->findChild<DayEventDetails*>();
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->meeting().title, u"e4"_s);
    ASSERT_NE(details->joinButton(), nullptr);

    // The references to the rows are used again after this minute, so the card has to keep its row
    // widgets when the same events remain.
    world.clock->advance(std::chrono::minutes(1));
    spinUntil([&] { return nowRow() && nowRow()->time().text() == u"11:56"_s; });
    EXPECT_TRUE(second.popover().isPresented()) << "the minute keeps it open";
    EXPECT_EQ(card().opened(), second.meeting().id);
    ASSERT_NE(second.popover().panel(), nullptr);

    QTest::keyClick(second.popover().panel(), Qt::Key_Escape);
    // Closing has to clear the card's record of the open meeting too, or it would still name a
    // popover that is gone.
    ASSERT_TRUE(spinUntil([&] { return !card().opened(); }));
    EXPECT_FALSE(second.popover().isPresented());
}

TEST_F(DayCalendarCardTest, TheHeaderDateIsInEnglishWhateverTheLanguage)
{
    // A default-made QLocale copies the current default, so this keeps the value to put back. The
    // default is global and would otherwise leak into other tests.
    const QLocale saved;
    // Set before the card is first used, so the header is built under the German locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    world.serve({});
    EXPECT_EQ(header().date().text(), u"Sun, Mar 28"_s);
    QLocale::setDefault(saved);
    EXPECT_EQ(DayCalendarHeader::dateText(QDate(2026, 12, 16)), u"Wed, Dec 16"_s);
}

TEST_F(DayCalendarCardTest, CornersFollowTheThemesStyle)
{
    const struct {
        ThemeStyle style;
        double card;
        double label;
    } cases[] = {{ThemeStyle::instrument, 16, 14}, {ThemeStyle::teenage, 10, 8}, {ThemeStyle::classic, 12, 10}};
    for (const auto& each : cases) {
        ThemeSpec theme = plainTheme();
        theme.style = each.style;
        // The radii are static and read the current theme, so no card is needed and each style
        // must be made current before its check. In each case the label's corner is 2 less than
        // the card's.
        use(theme);
        EXPECT_EQ(DayCalendarCard::cornerRadius(), each.card);
        EXPECT_EQ(EventLabel::cornerRadius(), each.label);
    }
}

TEST_F(DayCalendarCardTest, ChoosingASizeInThePickerReturnsTheWindowToThePresent)
{
    world.serve(tenEvents());
    // The picker shares only the stored defaults with the card, so each learns of the other's
    // change through them.
    CalendarSizePicker picker(world.defaults);
    // The click below aims at a segment's centre, so the picker needs its proper size first.
    picker.resize(picker.sizeHint());
    picker.show();
    EXPECT_EQ(picker.chosen(), 0) << "nothing stored reads as short";
    EXPECT_EQ(picker.labels(), QStringList({u"Short"_s, u"Medium"_s, u"Long"_s}));

    // Moves the window off the present, so the shift of 0 after the choice shows a real reset.
    QTest::mouseClick(&header().laterButton(), Qt::LeftButton);
    ASSERT_EQ(card().shift(), 1);
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segment(1).center().toPoint());
    EXPECT_EQ(world.defaults.text(QString(CalendarSize::kKey)), u"medium"_s);
    EXPECT_EQ(card().shift(), 0);
    // Six events for medium plus the now row.
    EXPECT_EQ(rows().size(), 7);

    useSize("long");
    EXPECT_EQ(picker.chosen(), 2) << "a change stored elsewhere shows";
    // Sizes are matched with their case: "Long" is unknown and reads as short, segment 0.
    useSize("Long");
    EXPECT_EQ(picker.chosen(), 0);
}

TEST_F(DayCalendarCardTest, TheCardGrowsWithItsRows)
{
    world.serve(tenEvents());
    const int shortHeight = card().sizeHint().height();
    useSize("long");
    // Short shows four rows and long eleven, counting the now row. Seven rows more must add over
    // 100 pixels, a loose bound that doesn't depend on the exact row height.
    EXPECT_GT(card().sizeHint().height(), shortHeight + 5 * 20);
    for (QWidget* row : card().rowWidgets())
        EXPECT_TRUE(row->isVisible()) << "rows made while the card shows show too";
    useSize("short");
    // Returning to the exact earlier height shows that the removed rows leave no space behind.
    EXPECT_EQ(card().sizeHint().height(), shortHeight);
}

} // namespace
} // namespace tarnwick::test
