/*
 * Builds the details of one meeting and checks which parts they show, how large they get and what
 * their buttons open. Each test starts from a meeting with nothing but an id, a title and a time,
 * and adds the fields it is about. Optional parts are null when the meeting lacks them, so tests
 * assert a part exists before reading it. A details widget is built from the meeting as it is
 * then; later changes need a new one.
 */
#include "ui/meetings/DayEventDetails.h"

#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include "core/theme/ThemeFixture.h"
#include "support/WorkspaceRecorder.h"
#include "ui/meetings/MeetingWorld.h"

#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

class EventDetails : public CurrentThemeTest {
protected:
    void SetUp() override { use(plainTheme()); }

    // The least a meeting can have here; a part seen in a test therefore comes from a field that
    // test has set.
    static Meeting bare()
    {
        Meeting made;
        made.id = u"m1"_s;
        made.title = u"Design review"_s;
        made.start = MeetingWorld::local(2027, 3, 28, 9);
        made.end = MeetingWorld::local(2027, 3, 28, 9, 30);
        return made;
    }

    std::unique_ptr<DayEventDetails> details(const Meeting& meeting)
    {
        auto made = std::make_unique<DayEventDetails>(meeting, world.center, QTimeZone("Europe/Prague"));
        // Sized to its content before it is shown, so heights can be read straight after this
        // returns. The caller owns the widget and must let it go before the fixture's world.
        made->adjustSize();
        made->show();
        return made;
    }

    static QStringList texts(const QList<ThemeText*>& lines)
    {
        QStringList made;
        for (const ThemeText* line : lines)
            made << line->text();
        return made;
    }

    MeetingWorld world{QDateTime(QDate(2027, 3, 28), QTime(8, 0), QTimeZone::utc())};
};

TEST_F(EventDetails, BareDetailsShowOnlyTitleAndTime)
{
    const auto shown = details(bare());
    EXPECT_EQ(shown->title().text(), u"Design review"_s);
    EXPECT_EQ(shown->time().text(), u"09:00–09:30"_s);
    EXPECT_EQ(shown->calendarName(), nullptr);
    EXPECT_EQ(shown->location(), nullptr);
    EXPECT_EQ(shown->joinButton(), nullptr);
    EXPECT_TRUE(shown->attendeeLines().isEmpty());
    EXPECT_EQ(shown->notesArea(), nullptr);
    EXPECT_EQ(shown->calendarPageButton(), nullptr);
    // Counts the layout's items too, so an absent part may not leave an empty row or a spacer
    // behind the null accessors.
    EXPECT_EQ(shown->layout()->count(), 2);
    EXPECT_EQ(shown->width(), DayEventDetails::kWidth);
}

TEST_F(EventDetails, AnAllDayMeetingReadsAllDayAndItsPartsShowWhenItHasThem)
{
    Meeting meeting = bare();
    // The start and end of the bare meeting are still set, so this flag has to win over
    // 09:00–09:30.
    meeting.isAllDay = true;
    meeting.calendar = u"Team"_s;
    meeting.location = u"Room 4, second floor"_s;
    meeting.link = MeetingLink{MeetingService::meet, QUrl(u"https://meet.google.com/abc-defg-hij"_s)};
    const auto shown = details(meeting);
    EXPECT_EQ(shown->time().text(), u"All day"_s);
    ASSERT_NE(shown->calendarName(), nullptr);
    EXPECT_EQ(shown->calendarName()->text(), u"Team"_s);
    ASSERT_NE(shown->location(), nullptr);
    EXPECT_TRUE(shown->location()->textInteractionFlags() & Qt::TextSelectableByMouse);
    ASSERT_NE(shown->joinButton(), nullptr);
    EXPECT_EQ(shown->joinButton()->weight(), SheetButtonStyle::Weight::primary);

    QTest::mouseClick(shown->joinButton(), Qt::LeftButton);
    // The link may be opened after the click has returned, so it is waited for rather than read at
    // once.
    EXPECT_TRUE(spinUntil([&] { return !world.joined.isEmpty(); }));
    EXPECT_EQ(world.joined, QList<QUrl>{QUrl(u"https://meet.google.com/abc-defg-hij"_s)});
    EXPECT_TRUE(shown->isVisible()) << "joining leaves the details open";
}

TEST_F(EventDetails, EightAttendeesAreListedAndTheRestCounted)
{
    // Eight names fit without a further line. Nine give eight names and "+1 more", and twenty give
    // eight names and "+12 more", nine lines in all.
    const struct {
        int count;
        QString overflow;
    } cases[] = {{8, {}}, {9, u"+1 more"_s}, {20, u"+12 more"_s}};
    for (const auto& each : cases) {
        Meeting meeting = bare();
        for (int at = 1; at <= each.count; ++at)
            meeting.attendees << u"Person %1"_s.arg(at);
        const auto shown = details(meeting);
        // mid() stops at the end of the list, so eight or fewer attendees are taken whole.
        QStringList expected = meeting.attendees.mid(0, 8);
        if (!each.overflow.isEmpty())
            expected << each.overflow;
        EXPECT_EQ(texts(shown->attendeeLines()), expected) << each.count;
    }
}

TEST_F(EventDetails, NotesScrollBetweenSixtyAndTwoHundredTwentyPoints)
{
    Meeting meeting = bare();
    meeting.notes = u"Agenda."_s;
    auto shown = details(meeting);
    ASSERT_NE(shown->notesArea(), nullptr);
    // One short line needs less than the least height, so the area is held up to it.
    EXPECT_EQ(shown->notesArea()->height(), DayEventDetails::kNotesLeast);

    QStringList lines;
    // Sixty lines, each meant to wrap, are far taller than the greatest height, so the area must
    // stop there and scroll.
    for (int at = 0; at < 60; ++at)
        lines << u"Line %1 of the agenda, long enough to wrap once inside the popover."_s.arg(at);
    meeting.notes = lines.join(u'\n');
    shown = details(meeting);
    EXPECT_EQ(shown->notesArea()->height(), DayEventDetails::kNotesMost);
    EXPECT_GT(shown->notesArea()->verticalScrollBar()->maximum(), 0) << "the rest scrolls";
    EXPECT_EQ(shown->width(), DayEventDetails::kWidth);
}

TEST_F(EventDetails, ALongTitleWrapsInsideTheFixedWidth)
{
    Meeting meeting = bare();
    meeting.title = u"Quarterly planning of the whole studio with every team lead and the producers"_s;
    const auto shown = details(meeting);
    EXPECT_EQ(shown->width(), DayEventDetails::kWidth);
    // The height of a single line in the title's own font, so the check holds whatever font the
    // theme picks.
    const int line = QFontMetrics(shown->title().font()).height();
    EXPECT_GE(shown->title().height(), 2 * line) << "wrapped, not cut";
    // The padding counts twice, once for each side.
    EXPECT_LE(shown->title().width(), DayEventDetails::kWidth - 2 * DayEventDetails::kPadding);
}

TEST_F(EventDetails, OnlyGoogleCalendarsPageIsOfferedAndItOpensThroughTheDesktop)
{
    // Must be in place before the click, as it is what tells which address went to the desktop.
    WorkspaceRecorder recorder;
    Meeting meeting = bare();
    meeting.webURL = QUrl(u"https://www.google.com/calendar/event?eid=abc"_s);
    auto shown = details(meeting);
    ASSERT_NE(shown->calendarPageButton(), nullptr);
    EXPECT_EQ(shown->calendarPageButton()->weight(), SheetButtonStyle::Weight::normal);
    QTest::mouseClick(shown->calendarPageButton(), Qt::LeftButton);
    EXPECT_EQ(recorder.opened(1), QStringList{u"https://www.google.com/calendar/event?eid=abc"_s});

    // The first has the right host but plain http, the second https but another host, and the
    // third is a local file. Each has to leave the button out altogether, not just disabled.
    for (const char* unsafe : {"http://www.google.com/calendar/event?eid=abc", "https://evil.example/calendar/",
                               "file:///etc/passwd"}) {
        meeting.webURL = QUrl(QString::fromLatin1(unsafe));
        shown = details(meeting);
        EXPECT_EQ(shown->calendarPageButton(), nullptr) << unsafe;
    }
}

} // namespace
} // namespace tarnwick::test
