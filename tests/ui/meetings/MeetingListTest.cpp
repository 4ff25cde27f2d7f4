/*
 * Checks the list of today's and tomorrow's meetings, from the choice of cards down to the pixels
 * of one row. The widget tests feed calendar text to the center, move the manual clock and read
 * the result through the row models, the cards or simulated mouse events. The list is built on
 * first use, so where a test first calls list() decides the moment of its first evaluation. The
 * last two tests need no widget: they give MeetingRowModel::Row::of a hand-made meeting, a chosen
 * "now" and UTC, and look at the row it returns.
 */
#include "ui/meetings/MeetingList.h"

#include "core/theme/ThemeRoles.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/MeetingDays.h"
#include "ui/meetings/MeetingRowDelegate.h"
#include "ui/meetings/MeetingRowModel.h"
#include "ui/meetings/SectionCard.h"

#include "ui/meetings/MeetingsWorld.h"

#include <QImage>
#include <QListView>
#include <QScrollArea>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

using Weight = SheetButtonStyle::Weight;

// Appended to an event as its extra lines. It ends in CRLF because the event's closing line
// follows directly.
const QByteArray kMeet = "LOCATION:https://meet.google.com/abc-defg-hij\r\n";

class MeetingListTest : public MeetingsWorld {
protected:
    // Builds the list on the first call and hands out the same one afterwards. Feeding events or
    // moving the clock before that call shapes what the list starts from; doing so later tests how
    // it follows changes. The fixed width is the 316 that the height test passes to
    // heightForWidth.
    MeetingList& list()
    {
        if (!list_) {
            list_ = std::make_unique<MeetingList>(center, clock, [this] { ++closes; });
            list_->setFixedWidth(316);
            list_->show();
            settle();
        }
        return *list_;
    }

    // Keeps the model's row order, so comparing the result checks sorting as well as content.
    static QStringList titles(const MeetingRowModel& rows)
    {
        QStringList found;
        for (int row = 0; row < rows.rowCount(); ++row)
            found << rows.meeting(row).title;
        return found;
    }

    // Which cards show, top to bottom, with their headings.
    QStringList cards()
    {
        // isVisibleTo asks whether a card would show if the list itself did, so the answer rests
        // on the card's own hidden state and not on the window being on screen.
        QStringList shown;
        for (SectionCard* card : {&list().emptyCard(), &list().todayCard(), &list().tomorrowCard()})
            if (card->isVisibleTo(&list()))
                shown << card->heading().text();
        return shown;
    }

    // A member of the derived fixture, so it is destroyed before the base's center and clock,
    // which it was given.
    std::unique_ptr<MeetingList> list_;
    int closes = 0;
};

// Each event falls out for a different reason: the first has no time of day, the second carries a
// declined attendee line, and the third ends at 11:00, exactly when the clock stands. An end equal
// to now already counts as over. DTEND is exclusive, so the all-day event covers one day, not two.
TEST_F(MeetingListTest, OnlyAllDayDeclinedOrEndedEventsLeaveOneTodayCardThatSaysSoOrLoading)
{
    moveTo(at(11, 0));
    feed({"BEGIN:VEVENT\r\nUID:allday\r\nDTSTART;VALUE=DATE:20270115\r\nDTEND;VALUE=DATE:20270116\r\n"
          "SUMMARY:Offsite\r\nEND:VEVENT\r\n",
          event("declined", "Skipped", at(12, 0), at(12, 30),
                "ATTENDEE;PARTSTAT=DECLINED:mailto:me@example.com\r\n"),
          event("ended", "Standup", at(9, 0), at(11, 0))});
    ASSERT_EQ(center.meetings().size(), 3) << "all three are read; the list drops them";
    EXPECT_EQ(cards(), QStringList({u"TODAY"_s}));
    EXPECT_EQ(list().emptyText().text(), u"No more meetings today or tomorrow."_s);

    // A refresh that has not answered yet, with nothing known.
    center.setReadDesktop([this](const QDateTime&, const QDateTime&) -> QCoro::Task<QList<Meeting>> {
        // Captures of a coroutine lambda live in the closure, not in the coroutine's frame. The
        // local copy keeps the clock alive while the read is suspended.
        const std::shared_ptr<ManualClock> waiting = clock;
        co_await waiting->sleep(std::chrono::hours(1));
        co_return QList<Meeting>();
    });
    center.refresh();
    ASSERT_TRUE(center.isRefreshing());
    EXPECT_EQ(cards(), QStringList({u"TODAY"_s}));
    EXPECT_EQ(list().emptyText().text(), u"Loading…"_s);
    // Reaching the full hour wakes the read. Waiting for the refresh to end keeps it from being
    // left pending when the fixture is torn down.
    clock->advance(std::chrono::hours(1));
    ASSERT_TRUE(spinUntil([&] { return !center.isRefreshing(); }));
}

TEST_F(MeetingListTest, OnlyTomorrowsMeetingsShowTheTomorrowCardAlone)
{
    // The last two arguments of at() are seconds and days ahead, so this is 9:00 to 10:00
    // tomorrow.
    feed({event("t1", "Planning", at(9, 0, 0, 1), at(10, 0, 0, 1))});
    EXPECT_EQ(cards(), QStringList({u"TOMORROW"_s}));
    EXPECT_EQ(titles(list().tomorrowRows()), QStringList({u"Planning"_s}));
    // Tomorrow's rows go through the same row model; a start more than an hour away has no
    // countdown.
    EXPECT_FALSE(list().tomorrowRows().row(0).started);
    EXPECT_EQ(list().tomorrowRows().row(0).countdown, std::nullopt);
}

TEST_F(MeetingListTest, AMeetingFromLastNightStillRunningIsTodaysHighlightedAndNow)
{
    // Ten past midnight on the following day. The day with offset 1 is now today and offset 2 is
    // tomorrow, while the night shift began on offset 0 and has 20 minutes left.
    moveTo(at(0, 10, 0, 1));
    feed({event("late", "Night shift", at(23, 30), at(0, 30, 0, 1)),
          event("next", "Morning", at(9, 0, 0, 1), at(9, 30, 0, 1)),
          event("after", "Day after", at(9, 0, 0, 2), at(9, 30, 0, 2))});
    EXPECT_EQ(cards(), QStringList({u"TODAY"_s, u"TOMORROW"_s}));
    // The running meeting belongs to today although it started yesterday, and its earlier start
    // puts it first.
    ASSERT_EQ(titles(list().todayRows()), QStringList({u"Night shift"_s, u"Morning"_s}));
    EXPECT_EQ(titles(list().tomorrowRows()), QStringList({u"Day after"_s}));
    const MeetingRowModel::Row& row = list().todayRows().row(0);
    EXPECT_TRUE(row.started);
    EXPECT_EQ(row.countdown, u"now"_s);
    // The start is the bare clock time of the evening before, so it reads later than the end.
    EXPECT_EQ(row.startText, u"23:30"_s);
    EXPECT_EQ(row.endText, u"00:30"_s);
}

// The two limits at 9:00:00: an end at this very second removes a meeting, while a start at
// 8:59:59 makes it a running one.
TEST_F(MeetingListTest, AMeetingEndingNowIsGoneAndOneBegunASecondAgoIsNow)
{
    feed({event("done", "Done", at(8, 0), at(9, 0)), event("begun", "Begun", at(8, 59, 59), at(9, 30))});
    moveTo(at(9, 0));
    // Built after the move, so its first evaluation already happens at 9:00 and the test does not
    // depend on a later tick.
    list();
    ASSERT_EQ(titles(list().todayRows()), QStringList({u"Begun"_s}));
    EXPECT_TRUE(list().todayRows().row(0).started);
    EXPECT_EQ(list().todayRows().row(0).countdown, u"now"_s);
}

// The start decides first and the id breaks ties. "Earlier" leads despite having the last id, and
// "Zulu" precedes "Alpha" because "a-…" sorts before "b-…". Feeding order and titles would both
// put "Alpha" ahead of "Zulu", so neither can pass for the id.
TEST_F(MeetingListTest, TheSameStartIsOrderedByIdWhateverTheTitles)
{
    feed({event("b-first-by-title", "Alpha", at(10, 0), at(11, 0)), event("a-second-by-title", "Zulu", at(10, 0), at(11, 0)),
          event("c", "Earlier", at(9, 0), at(9, 30))});
    EXPECT_EQ(titles(list().todayRows()), QStringList({u"Earlier"_s, u"Zulu"_s, u"Alpha"_s}));
}

// The list is created at 9:54:59, which starts its 30 seconds. The meeting is then 301 seconds
// away, one too many for a primary Join, and the countdown rounds up to 6 minutes. At 9:55:20 only
// 280 seconds remain, yet the row still shows the old state. At 9:55:29 the tick arrives with 271
// seconds left: primary, and 4.5 minutes rounded up to 5.
TEST_F(MeetingListTest, TheListIsEvaluatedAgainEvery30SecondsOfTheClock)
{
    feed({event("call", "Call", at(10, 0), at(10, 30), kMeet)});
    moveTo(at(9, 54, 59));
    EXPECT_EQ(list().todayRows().row(0).join, Weight::normal);
    EXPECT_EQ(list().todayRows().row(0).countdown, u"in 6m"_s);
    moveTo(at(9, 55, 20));
    EXPECT_EQ(list().todayRows().row(0).join, Weight::normal) << "20 seconds into its timeline, not evaluated yet";
    moveTo(at(9, 55, 29));
    EXPECT_EQ(list().todayRows().row(0).join, Weight::primary) << "its first 30 seconds are up";
    EXPECT_EQ(list().todayRows().row(0).countdown, u"in 5m"_s);
}

TEST_F(MeetingListTest, JoinOpensTheMeetingsCallAndThenClosesAndTheRowItselfDoesNothing)
{
    feed({event("call", "Call", at(10, 0), at(10, 30), kMeet), event("plain", "Lunch", at(12, 0), at(13, 0))});
    QListView& view = list().todayList();
    ASSERT_EQ(list().todayRows().rowCount(), 2);
    const QRect first = view.visualRect(list().todayRows().index(0));
    const QRect second = view.visualRect(list().todayRows().index(1));
    // Shifted 60 pixels left of the center to land on the row's own space and miss the Join button
    // at its right.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, first.center() - QPoint(60, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(closes, 0) << "a row without Join and a row's own space do nothing";

    // The delegate paints the button, so there is no child widget to click; its place has to be
    // computed. The row is rebuilt with kRowHeight because joinRect works from the row's
    // rectangle, and the weight passed must be the one the row currently has.
    const QRect join = MeetingRowDelegate::joinRect(QRect(first.topLeft(), QSize(first.width(), MeetingRowDelegate::kRowHeight)),
                                                    Weight::normal);
    // Sent straight to the viewport, so the test need not hover and wait for the tooltip delay.
    QHelpEvent help(QEvent::ToolTip, join.center(), view.viewport()->mapToGlobal(join.center()));
    QCoreApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), u"https://meet.google.com/abc-defg-hij"_s) << "the Join button's tip is its link";
    // The tooltip is shared by the whole application and would otherwise still be up during the
    // click.
    QToolTip::hideText();

    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, join.center());
    // The close is counted by the time the click returns, while the opened address is waited for
    // in the event loop.
    EXPECT_EQ(closes, 1);
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUrl>({QUrl(u"https://meet.google.com/abc-defg-hij"_s)}));
}

TEST_F(MeetingListTest, ALongTitleStaysOnOneLineCutBeforeTheJoinButton)
{
    // Far wider than the row, and without spaces, so it must be cut rather than fit.
    const QByteArray title(400, 'W');
    feed({event("long", title, at(10, 0), at(10, 30), kMeet)});
    QListView& view = list().todayList();
    EXPECT_EQ(view.height(), MeetingRowDelegate::kRowHeight) << "one row, one line";
    const QRect row(view.visualRect(list().todayRows().index(0)).topLeft(),
                    QSize(view.viewport()->width(), MeetingRowDelegate::kRowHeight));
    const QRect join = MeetingRowDelegate::joinRect(row, Weight::normal);
    const QRect text = MeetingRowDelegate::textRect(row, join);
    // Guards the pixel loops below: with almost no room for text they would have little or nothing
    // to examine.
    ASSERT_GT(text.width(), 40);
    const QImage picture = view.viewport()->grab().toImage();
    // The grabbed image is in device pixels while the rectangles are in logical ones, so
    // coordinates are multiplied by this. At a ratio of 2, x = 100 is read at pixel 200.
    const qreal scale = picture.devicePixelRatio();
    // Between the text's room and the button only the card shows.
    const QColor card = picture.pixelColor(int((text.right() + 4) * scale), int((row.top() + 2) * scale));
    // The two pixels left out on each side leave room for smoothed edges of the text and the
    // button.
    for (int x = text.right() + 2; x < join.left() - 2; ++x)
        for (int y = row.top(); y < row.bottom(); ++y)
            ASSERT_EQ(picture.pixelColor(int(x * scale), int(y * scale)), card) << x << "," << y;
    // A blank row would also pass the gap check. Each comparison adds 0 or 1, so this counts the
    // pixels that differ from the card.
    int inked = 0;
    for (int x = text.left(); x < text.right(); ++x)
        for (int y = row.top(); y < row.bottom(); ++y)
            inked += picture.pixelColor(int(x * scale), int(y * scale)) != card;
    EXPECT_GT(inked, 100) << "the fixture draws a title at all";
}

TEST_F(MeetingListTest, TheColumnIsAsTallAsItsCardsUpTo420Points)
{
    feed({event("one", "One", at(10, 0), at(10, 30))});
    const int one = list().heightForWidth(316);
    EXPECT_LT(one, 150);
    // A widget whose layout has no height-for-width answers -1, and then its size hint gives the
    // height to compare.
    EXPECT_EQ(one, list().todayCard().heightForWidth(316) > 0 ? list().todayCard().heightForWidth(316)
                                                               : list().todayCard().sizeHint().height());
    EXPECT_EQ(list().scrollArea().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QList<QByteArray> many;
    // Two meetings an hour, each 20 minutes long: i = 0 gives 9:00 to 9:20, i = 1 gives 9:30 to
    // 9:50, and i = 13 gives 15:30 to 15:50. Ids start at 10 so that all have two digits.
    for (int i = 0; i < 14; ++i)
        many << event("m" + QByteArray::number(10 + i), "Meeting", at(9 + i / 2, (i % 2) * 30), at(9 + i / 2, (i % 2) * 30 + 20));
    feed(many);
    ASSERT_EQ(list().todayRows().rowCount(), 14);
    EXPECT_EQ(list().heightForWidth(316), MeetingList::kMaxHeight);
    // heightForWidth is calculated on request, but the inner widget's real height is right only
    // after the layout has run.
    settle();
    EXPECT_GT(list().scrollArea().widget()->height(), MeetingList::kMaxHeight) << "the rest scrolls";
}

// A meeting lasting `seconds`, without a link. Callers add one where the row needs a Join button.
Meeting made(const QDateTime& start, qint64 seconds)
{
    Meeting meeting;
    meeting.id = u"m"_s;
    meeting.title = u"Sync"_s;
    meeting.start = start;
    meeting.end = start.addSecs(seconds);
    return meeting;
}

// What a row says of a meeting, at the edges of its countdown and Join.
TEST(MeetingRowFace, CountdownAndJoinWeightAtTheirLimits)
{
    const QDateTime start(QDate(2027, 1, 15), QTime(10, 0), QTimeZone::utc());
    Meeting meeting = made(start, 1800);
    meeting.link = MeetingLink{MeetingService::zoom, QUrl(u"https://zoom.us/j/1"_s)};
    // `before` is the number of seconds until the start, negative once it has begun. Minutes round
    // up: 30 seconds is "in 1m" and 301 is "in 6m". 59 minutes 30 seconds rounds to 60 and reads
    // "in 1h", the same as 3600, while 3601 has no countdown. Join turns primary at 300 seconds
    // and is still primary at -1799, the last second of this 1800-second meeting.
    const struct {
        qint64 before;
        std::optional<QString> countdown;
        Weight join;
    } cases[] = {
        {30, u"in 1m"_s, Weight::primary},    {59 * 60 + 30, u"in 1h"_s, Weight::normal},
        {3600, u"in 1h"_s, Weight::normal},   {3601, std::nullopt, Weight::normal},
        {301, u"in 6m"_s, Weight::normal},    {300, u"in 5m"_s, Weight::primary},
        {-1799, u"now"_s, Weight::primary},
    };
    for (const auto& c : cases) {
        const MeetingRowModel::Row row = MeetingRowModel::Row::of(meeting, start.addSecs(-c.before), QTimeZone::utc());
        EXPECT_EQ(row.countdown, c.countdown) << c.before;
        EXPECT_EQ(row.join, c.join) << c.before;
        EXPECT_EQ(row.started, c.before <= 0) << c.before;
    }
    // Passing UTC explicitly keeps the two times independent of the machine's zone.
    const MeetingRowModel::Row row = MeetingRowModel::Row::of(meeting, start, QTimeZone::utc());
    EXPECT_EQ(row.startText + u'|' + row.endText, u"10:00|10:30"_s);
    EXPECT_EQ(row.joinTip, u"https://zoom.us/j/1"_s);
}

TEST(MeetingRowFace, TheKindOfCallAndWhetherThereIsAJoinButton)
{
    const QDateTime start(QDate(2027, 1, 15), QTime(10, 0), QTimeZone::utc());
    // A link of no known service still gets a button under a general name. Without a link `join`
    // is empty, which is how a row says that it has no button.
    const struct {
        std::optional<MeetingLink> link;
        QString service;
        bool join;
    } cases[] = {
        {std::nullopt, u"No call link"_s, false},
        {MeetingLink{std::nullopt, QUrl(u"https://calls.example.com/r/7"_s)}, u"Video call"_s, true},
        {MeetingLink{MeetingService::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)}, u"Google Meet"_s, true},
        {MeetingLink{MeetingService::teams, QUrl(u"https://teams.microsoft.com/l/meetup-join/x"_s)}, u"Microsoft Teams"_s, true},
    };
    for (const auto& c : cases) {
        Meeting meeting = made(start, 600);
        meeting.link = c.link;
        // Two hours ahead, well outside the countdown and the primary Join, so just the link
        // differs between cases.
        const MeetingRowModel::Row row = MeetingRowModel::Row::of(meeting, start.addSecs(-7200), QTimeZone::utc());
        EXPECT_EQ(row.service, c.service);
        EXPECT_EQ(row.join.has_value(), c.join) << c.service.toStdString();
    }
}

} // namespace
} // namespace tarnwick::test
