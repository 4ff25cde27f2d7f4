/*
 * Drives the meetings popover by its buttons and checks what it shows for each calendar source,
 * during sign-in, during a refresh and after an error. What is shown follows state kept in the
 * calendar and the center, so tests change those and watch an open popover, or close it and open
 * another over the same state. Work that takes time waits on the manual clock, which lets a test
 * stop halfway and look. The last test replaces the local calendar with a signed-in session and
 * canned HTTP answers.
 */
#include "ui/meetings/MeetingsPopover.h"

#include "remote/google/GoogleSignInPresenter.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/meetings/ConnectPanel.h"
#include "ui/meetings/MeetingErrorBox.h"
#include "ui/meetings/MeetingList.h"
#include "ui/meetings/MeetingRowModel.h"
#include "ui/meetings/SectionCard.h"

#include "remote/google/GoogleSignedIn.h"
#include "ui/meetings/MeetingsWorld.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The popover over the real centre; closes and opened settings sections
// are written down in order.
class MeetingsPopoverTest : public MeetingsWorld {
protected:
    // Replaces an earlier popover, so references taken from a previous call die here. The new one
    // is constructed before the old one is destroyed, and both callbacks merely write to `said`:
    // "closing" leaves the popover in place for further checks.
    MeetingsPopover& open()
    {
        shown = std::make_unique<MeetingsPopover>(
            MeetingsContext{center, calendar, clock, [this](const QString& section) { said << u"settings "_s + section; }},
            [this] { said << u"close"_s; });
        shown->show();
        settle();
        return *shown;
    }

    // Sign-ins are counted; each waits on the clock as the browser would.
    void countSignIns()
    {
        // Of the service's four functions just the first, signing in, is filled in.
        calendar.setService({[this]() -> QCoro::Task<> {
                                 ++signIns;
                                 // Set on the calendar rather than on the popover, which is why
                                 // the state outlasts a popover closed in the meantime.
                                 calendar.setSigningIn(true);
                                 const std::shared_ptr<ManualClock> waiting = clock;
                                 co_await waiting->sleep(std::chrono::minutes(5));
                                 // Reached when the clock has moved five minutes; a test that does
                                 // not advance it stays in the signing-in state.
                                 calendar.setSigningIn(false);
                             },
                             {}, {}, {}});
    }

    // A real press and release on the widget, so a disabled button ignores it as it would a user.
    static void click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton); }

    std::unique_ptr<MeetingsPopover> shown;
    QStringList said;
    int signIns = 0;
};

TEST_F(MeetingsPopoverTest, OffOffersTheConnectPanelAndDesktopCalendarsReplaceItWithTheList)
{
    MeetingsPopover& popover = open();
    EXPECT_EQ(popover.title().text(), u"Meetings"_s);
    EXPECT_EQ(popover.status().text(), u"Not connected"_s);
    EXPECT_FALSE(popover.refreshButton().isVisibleTo(&popover));
    ASSERT_TRUE(popover.connectPanel());
    // The panel and the list take turns: whichever is not wanted is null, not merely hidden.
    EXPECT_FALSE(popover.list());
    EXPECT_EQ(popover.connectPanel()->card().heading().text(), u"CONNECT A CALENDAR"_s);
    EXPECT_EQ(popover.connectPanel()->signInButton().weight(), SheetButtonStyle::Weight::primary);
    EXPECT_EQ(popover.connectPanel()->desktopButton().weight(), SheetButtonStyle::Weight::normal);
    EXPECT_EQ(popover.connectPanel()->signInButton().width(), popover.connectPanel()->desktopButton().width());

    // The file and its setting are in place before the click, because choosing the source starts
    // reading at once.
    const QString file = temp.file(u"team.ics"_s, "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\n"
                                                  + event("s", "Team sync", at(10, 0), at(10, 30)) + "END:VCALENDAR\r\n");
    defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{file});
    // One click saves the source, changes the status, reveals the refresh button and swaps the
    // panel for the list. The button clicked goes with its panel, so it is not touched again.
    click(popover.connectPanel()->desktopButton());
    EXPECT_EQ(defaults.text(u"meetingSource"_s), u"calendar"_s);
    EXPECT_EQ(popover.status().text(), u"Desktop Calendars"_s);
    EXPECT_TRUE(popover.refreshButton().isVisibleTo(&popover));
    EXPECT_FALSE(popover.connectPanel());
    ASSERT_TRUE(popover.list());
    ASSERT_TRUE(spinUntil([&] { return popover.list()->todayRows().rowCount() == 1; }));
    EXPECT_TRUE(said.isEmpty()) << "it stays open";

    // Chosen already: the same button only refreshes.
    const QDateTime before = center.lastRefresh();
    // Refresh times come from the manual clock, which stands still by itself. Without this minute
    // the new time would equal `before` and the wait below would fail.
    moveTo(at(8, 1));
    popover.setVisible(true);
    click(popover.refreshButton());
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh() > before && !center.isRefreshing(); }));
}

TEST_F(MeetingsPopoverTest, TheStatusLineAndWhetherTheConnectPanelShows)
{
    const std::optional<QString> none;
    const std::optional<QString> ann = u"ann@example.com"_s;
    // With the source off, the address and session count for nothing. For Google the status shows
    // the address whenever one is known, signed in or not, but the panel goes away only with a
    // session. A session without an address leaves the bare "Google".
    const struct {
        MeetingSource source;
        std::optional<QString> email;
        bool signedIn;
        QString status;
        bool panel;
    } cases[] = {
        {MeetingSource::off, ann, true, u"Not connected"_s, true},
        {MeetingSource::calendar, none, false, u"Desktop Calendars"_s, false},
        {MeetingSource::google, none, false, u"Google · not signed in"_s, true},
        {MeetingSource::google, ann, false, u"Google · ann@example.com"_s, true},
        {MeetingSource::google, ann, true, u"Google · ann@example.com"_s, false},
        {MeetingSource::google, none, true, u"Google"_s, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MeetingsPopover::statusLine(c.source, c.email, c.signedIn), c.status);
        EXPECT_EQ(MeetingsPopover::needsConnecting(c.source, c.signedIn), c.panel) << c.status.toStdString();
    }
}

TEST_F(MeetingsPopoverTest, TheDesktopsCalendarsThatCannotBeReadShowTheListWithTheErrorBelow)
{
    // No calendar file is listed in the settings, so the refresh that this starts has nothing to
    // read.
    calendar.setSource(MeetingSource::calendar);
    // A refresh that ends in an error sets lastRefresh too, which makes it usable as the sign that
    // the attempt is over.
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid(); }));
    MeetingsPopover& popover = open();
    ASSERT_TRUE(popover.list());
    EXPECT_FALSE(popover.connectPanel());
    ASSERT_TRUE(popover.errorBox().isVisibleTo(&popover));
    EXPECT_EQ(popover.errorBox().text().text(),
              u"Tarnwick can't read any calendar. Add a calendar file in Settings ▸ Meetings."_s);
    EXPECT_GT(popover.errorBox().y(), popover.list()->y());
    // The refresh has ended, so the list speaks of no meetings instead of loading; the error
    // stands beside that text and does not replace it.
    EXPECT_EQ(popover.list()->emptyText().text(), u"No more meetings today or tomorrow."_s);
}

TEST_F(MeetingsPopoverTest, AClientIDNotOfGooglesFormOpensMeetingsSettingsInsteadOfSigningIn)
{
    countSignIns();
    calendar.setSource(MeetingSource::google);
    // In turn: empty, capital letters after the hyphen, no hyphen, and a trailing line break.
    const QString rejected[] = {u""_s, u"123-ABC9.apps.googleusercontent.com"_s, u"123abc9.apps.googleusercontent.com"_s,
                                u"123-abc9.apps.googleusercontent.com\n"_s};
    for (const QString& id : rejected) {
        calendar.setClientID(id);
        // `said` gathers over the whole test, so it is emptied for each id.
        said.clear();
        MeetingsPopover& popover = open();
        click(popover.connectPanel()->signInButton());
        // The order matters: the popover closes first and the settings open after it.
        EXPECT_EQ(said, QStringList({u"close"_s, u"settings meetings"_s})) << id.toStdString();
    }
    EXPECT_EQ(signIns, 0);

    // Spaces and tabs around an id are tolerated, unlike the line break refused above.
    calendar.setClientID(u" \t123-abc9.apps.googleusercontent.com\t "_s);
    said.clear();
    MeetingsPopover& popover = open();
    click(popover.connectPanel()->signInButton());
    // The sign-in coroutine runs up to its first wait inside the click, so the count is already
    // there without spinning the event loop.
    EXPECT_EQ(signIns, 1);
    EXPECT_TRUE(said.isEmpty()) << "the popover stays open to show how it goes";
}

TEST_F(MeetingsPopoverTest, SigningInReadsSigningInCannotBePressedAgainAndSurvivesReopening)
{
    countSignIns();
    calendar.setClientID(u"123-abc9.apps.googleusercontent.com"_s);
    click(open().connectPanel()->signInButton());
    ASSERT_EQ(signIns, 1);
    // Belongs to the panel of the current popover and is valid until the reset below.
    SheetButton& button = shown->connectPanel()->signInButton();
    EXPECT_EQ(button.text(), u"Signing In…"_s);
    EXPECT_FALSE(button.isEnabled());
    click(button);
    EXPECT_EQ(signIns, 1);

    // Destroys the popover while the sign-in is still waiting. The next one must learn of it from
    // the calendar.
    shown.reset();
    MeetingsPopover& again = open();
    EXPECT_EQ(again.connectPanel()->signInButton().text(), u"Signing In…"_s);
    EXPECT_FALSE(again.connectPanel()->signInButton().isEnabled());
    // Ends the wait inside the sign-in. The popover already open has to change its button back
    // without being reopened.
    clock->advance(std::chrono::minutes(5));
    ASSERT_TRUE(spinUntil([&] { return !calendar.isSigningIn(); }));
    EXPECT_EQ(again.connectPanel()->signInButton().text(), u"Sign in with Google"_s);
    EXPECT_TRUE(again.connectPanel()->signInButton().isEnabled());
}

TEST_F(MeetingsPopoverTest, ALongErrorWrapsInsideTheBoxAndThePopoverGrowsTallerNotWider)
{
    calendar.setLastError(u"Short."_s);
    MeetingsPopover& popover = open();
    // The short text fits one line, so its height at the label's width is the unit for the
    // comparisons below.
    const int oneLine = popover.errorBox().text().heightForWidth(popover.errorBox().text().width());
    const int shortHeight = popover.sizeHint().height();
    calendar.setLastError(QString(u"Google Calendar refused the request because the account has no calendar "
                                  u"that can be read, so nothing was fetched this time. "_s)
                              .repeated(3));
    // Lets the layout take in the new text before sizes are read.
    settle();
    EXPECT_EQ(popover.width(), MeetingsPopover::kWidth);
    EXPECT_EQ(popover.sizeHint().width(), MeetingsPopover::kWidth);
    EXPECT_GT(popover.errorBox().text().heightForWidth(popover.errorBox().text().width()), 3 * oneLine);
    // The box already had one line, so going to more than three adds more than two.
    EXPECT_GT(popover.sizeHint().height(), shortHeight + 2 * oneLine);
    calendar.setLastError(std::nullopt);
    EXPECT_FALSE(popover.errorBox().isVisibleTo(&popover));
}

TEST_F(MeetingsPopoverTest, SettingsClosesAndThenOpensMeetingsAndRefreshWaitsForTheRefreshRunning)
{
    // This first refresh is over before the reader is replaced, so `reads` counts just the one
    // started by the button.
    calendar.setSource(MeetingSource::calendar);
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid() && !center.isRefreshing(); }));
    MeetingsPopover& popover = open();
    int reads = 0;
    // Some file has to be listed: with none, the center reports that it can't read any calendar.
    defaults.set(QString(LocalCalendar::kFilesKey), QVariantList{temp.file(u"any.ics"_s, "BEGIN:VCALENDAR\r\n")});
    center.setReadDesktop([this, &reads](const QDateTime&, const QDateTime&) -> QCoro::Task<QList<Meeting>> {
        ++reads;
        const std::shared_ptr<ManualClock> waiting = clock;
        co_await waiting->sleep(std::chrono::minutes(1));
        co_return QList<Meeting>();
    });
    click(popover.refreshButton());
    // Counted before the reader's first wait, so it is already 1 when the click returns.
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(popover.refreshButton().isEnabled()) << "no second refresh from here";
    EXPECT_EQ(popover.list()->emptyText().text(), u"Loading…"_s);
    // Ends the read that holds the refresh open, and the button becomes usable again once the
    // center has taken the result.
    clock->advance(std::chrono::minutes(1));
    ASSERT_TRUE(spinUntil([&] { return popover.refreshButton().isEnabled(); }));

    click(popover.settingsButton());
    EXPECT_EQ(said, QStringList({u"close"_s, u"settings meetings"_s}));
}

// Signed in to Google through the real keyring and a Google on 127.0.0.1.
class MeetingsPopoverSignedIn : public SignedInWorld {};

TEST_F(MeetingsPopoverSignedIn, SignedInShowsTheListAndTheAddressNeverThePanel)
{
    using Answer = LoopbackHttpServer::Answer;
    // Sends the calendar requests to the local server; the answers below are registered before
    // anything can ask for them.
    defaults.set(QString(GoogleCalendarAPI::kBaseKey), server.base().toString() + u"/calendar/v3"_s);
    server.answer("/token", refreshed("ya29.calendar"));
    server.answer("/calendar/v3/users/me/calendarList*",
                  Answer::json(R"({"items":[{"id":"work","summary":"Work","selected":true}]})"));
    // The meeting starts 600 seconds from now and lasts 20 minutes. That is more than the 300
    // seconds at which Join turns primary, hence the normal weight expected at the end.
    const QByteArray start = clock->date().addSecs(600).toString(Qt::ISODate).toLatin1();
    const QByteArray end = clock->date().addSecs(1800).toString(Qt::ISODate).toLatin1();
    server.answer("/calendar/v3/calendars/work/events*",
                  Answer::json(R"({"items":[{"id":"v","summary":"Review","start":{"dateTime":")" + start
                               + R"("},"end":{"dateTime":")" + end
                               + R"("},"conferenceData":{"entryPoints":[{"entryPointType":"video","uri":"https://calls.example.com/r/7"}]}}]})"));
    startSignedIn();
    MeetingCenter center{calendar, session, defaults, clock};
    calendar.setSource(MeetingSource::google);
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid() && !center.isRefreshing(); }));
    // Declared after the center, so it is destroyed first. Its callbacks are empty because nothing
    // is clicked here.
    MeetingsPopover popover({center, calendar, clock, {}}, {});
    popover.show();
    EXPECT_EQ(popover.status().text(), u"Google · ann@example.com"_s);
    EXPECT_FALSE(popover.connectPanel());
    ASSERT_TRUE(popover.list());
    ASSERT_EQ(popover.list()->todayRows().rowCount(), 1);
    EXPECT_EQ(popover.list()->todayRows().row(0).service, u"Video call"_s) << "an address of no known service";
    EXPECT_EQ(popover.list()->todayRows().row(0).join, SheetButtonStyle::Weight::normal);
}

} // namespace
} // namespace tarnwick::test
