/*
 * Drives the toolbar's meeting button, its bell, join pill and popover, over a real meeting center
 * with a clock the tests move. Events are fed and the clock set, then a button is made, which
 * evaluates at once; one already standing follows settings, alerts and the clock's ticks. The bell
 * counts down to the featured meeting until the pill takes over, and a click on the bell opens the
 * popover. Hover and grab checks need the pointer placed first, because the bell's ground changes
 * under it.
 */
#include "ui/meetings/MeetingButton.h"

#include "core/theme/Appearance.h"
#include "core/theme/ControlInk.h"
#include "core/theme/ThemeRoles.h"
#include "core/theme/ThemeStore.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/meetings/JoinPill.h"
#include "ui/meetings/MeetingBell.h"
#include "ui/meetings/MeetingErrorBox.h"
#include "ui/meetings/MeetingList.h"
#include "ui/meetings/MeetingsPopover.h"

#include "support/ManualAnimationClock.h"
#include "support/ReducedMotionDesktop.h"
#include "support/WorkspaceRecorder.h"
#include "ui/meetings/MeetingsWorld.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// A whole calendar property with its line end, so further properties can be appended straight
// after it, as the repeating event does with its RRULE.
const QByteArray kMeet = "LOCATION:https://meet.google.com/abc-defg-hij\r\n";

// The button in a window of the header's height over the real centre; the
// theme is put back after each test.
class MeetingButtonTest : public MeetingsWorld {
protected:
    void TearDown() override
    {
        // The button goes before the theme is put back, so it does not have to follow that last
        // change.
        shown.reset();
        ThemeStore::shared().select(savedTheme);
    }

    // A button made now, which evaluates at once.
    MeetingButton& make()
    {
        // The old button is a child of the old window. Were the window replaced first, it would
        // delete the button and leave shown to delete it a second time. References from an earlier
        // call are dead from here on.
        shown.reset();
        window = std::make_unique<QWidget>();
        window->resize(300, 66);
        auto* column = new QVBoxLayout(window.get());
        // The callback stands in for opening the settings and notes which section was asked for.
        shown.reset(new MeetingButton(MeetingsContext{center, calendar, clock,
                                                      [this](const QString& section) { sections << section; }},
                                      window.get()));
        column->addWidget(shown.get(), 0, Qt::AlignCenter);
        window->show();
        settle();
        return *shown;
    }

    void hover(QWidget& widget)
    {
        // Starting from outside makes the pointer enter the widget anew, even when it was already
        // over it.
        leave();
        // The move is sent to the window, so the widget's centre is mapped into the window's
        // coordinates.
        QTest::mouseMove(window->windowHandle(), widget.mapTo(window.get(), widget.rect().center()));
        settle();
    }
    void leave()
    {
        // The window's corner, clear of the button centred in it.
        QTest::mouseMove(window->windowHandle(), QPoint(1, 1));
        settle();
    }

    // Read when the fixture is constructed, before a test can select another theme.
    ThemeSpec savedTheme = ThemeStore::shared().current();
    std::unique_ptr<QWidget> window;
    // Declared after the window so that it is destroyed first; the window would otherwise delete
    // its child while this still points to it.
    std::unique_ptr<MeetingButton> shown;
    QStringList sections;
};

TEST_F(MeetingButtonTest, OffIsTheOutlinedBellInToolbarInkAndConnectedTheFilledOne)
{
    MeetingButton& button = make();
    EXPECT_EQ(button.bell().symbol(), u"bell"_s);
    EXPECT_EQ(button.bell().countdown(), std::nullopt);
    EXPECT_FALSE(button.pill().isVisibleTo(&button));
    EXPECT_EQ(button.bell().toolTip(), u"Meetings"_s);
    EXPECT_EQ(button.bell().accessibleName(), u"Meetings"_s);
    EXPECT_EQ(button.bell().ink(), Theme::toolbarInk().resolve());
    EXPECT_EQ(button.bell().ground().alpha(), 0);
    EXPECT_GE(button.bell().width(), MeetingBell::kLeastWidth);
    EXPECT_EQ(button.bell().height(), MeetingBell::kHeight);
    hover(button.bell());
    EXPECT_TRUE(button.bell().isHovered());
    EXPECT_EQ(button.bell().ground(), Theme::accentTint());

    // A connected calendar without events: the bell is filled, yet there is nothing to count down
    // to. The same button is kept, so it has to notice the change itself.
    feed({});
    EXPECT_EQ(button.bell().symbol(), u"bell.fill"_s) << "a change of the settings evaluates it";
    EXPECT_EQ(button.bell().countdown(), std::nullopt);
    EXPECT_FALSE(button.pill().isVisibleTo(&button));
}

// The inked pixels of the bell drawn on its clear ground.
int inked(MeetingBell& bell)
{
    const QImage picture = bell.grab().toImage();
    // The pixel near the corner stands for the ground, so this works only while the ground is one
    // colour and the symbol stays clear of that corner.
    const QColor ground = picture.pixelColor(1, 1);
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            count += picture.pixelColor(x, y) != ground;
    return count;
}

TEST_F(MeetingButtonTest, TheFilledBellStandsApartFromTheOutlinedOneInEveryStyle)
{
    for (const ThemeStyle style : {ThemeStyle::classic, ThemeStyle::mono, ThemeStyle::teenage}) {
        ThemeSpec theme = savedTheme;
        // An id of its own keeps the altered copy apart from the theme it was taken from.
        theme.id = u"test-style"_s;
        theme.style = style;
        ThemeStore::shared().select(theme);
        // The round before left the source connected, so it is switched off again before the
        // outlined bell is drawn.
        calendar.setSource(MeetingSource::off);
        MeetingButton& button = make();
        // Without this a pointer left over the bell could tint its ground.
        leave();
        const int outlined = inked(button.bell());
        calendar.setSource(MeetingSource::calendar);
        settle();
        ASSERT_EQ(button.bell().symbol(), u"bell.fill"_s);
        const int filled = inked(button.bell());
        // A bell that drew nothing would let almost any filled one pass the next check.
        EXPECT_GT(outlined, 20) << int(style);
        // A fifth more ink at least: with 100 outlined pixels the filled bell needs over 120.
        EXPECT_GT(filled, outlined * 1.2) << int(style);
    }
}

TEST_F(MeetingButtonTest, AMeetingWithoutALinkCountsDownAndIsNowWithoutAPillThenALaterOneIsFeatured)
{
    feed({event("plain", "Review", at(10, 0), at(11, 0))});
    // Fifty minutes before the start at 10:00.
    moveTo(at(9, 10));
    MeetingButton& button = make();
    EXPECT_EQ(button.bell().countdown(), u"50m"_s);
    EXPECT_EQ(button.bell().ink(), Theme::accentText());
    EXPECT_EQ(button.bell().ground(), Theme::accentTint());
    EXPECT_EQ(button.bell().toolTip(), u"Next: Review at 10:00–11:00"_s);
    hover(button.bell());
    // The hover multiplies the tint's alpha and leaves room for rounding, as colours keep alpha in
    // whole steps.
    EXPECT_NEAR(button.bell().ground().alphaF(), Theme::accentTint().alphaF() * MeetingBell::kHoveredTint, 0.01)
        << "a stronger tint under the pointer";
    leave();
    moveTo(at(10, 0, 30));
    // The new button evaluates at 10:00:30 without waiting for a tick. It replaces the one behind
    // the reference above, so the checks go through shown.
    make();
    EXPECT_EQ(shown->bell().countdown(), u"now"_s);
    EXPECT_FALSE(shown->pill().isVisibleTo(shown.get()));

    feed({event("plain", "Review", at(10, 0), at(11, 0)), event("later", "Later", at(10, 40), at(11, 0))});
    EXPECT_EQ(shown->featured()->title, u"Later"_s) << "one still to begin wins over one without a link begun";
    // From 10:00:30 to 10:40 are 39 and a half minutes, and a part of a minute counts as a whole
    // one.
    EXPECT_EQ(shown->bell().countdown(), u"40m"_s);
}

TEST_F(MeetingButtonTest, TheCountdownToALinkedMeetingGivesWayToThePillFiveMinutesBefore)
{
    feed({event("call", "Weekly sync", at(10, 0), at(10, 30), kMeet)});
    // Both sides of each limit. An hour and a second ahead shows nothing, an hour exactly shows
    // "1h". At 9:54:59 there are 5 minutes and 1 second left, rounded up to "6m"; a second later
    // the pill replaces the countdown. It stays through 10:29:59 and is gone at the end, 10:30.
    const struct {
        QDateTime now;
        std::optional<QString> countdown;
        bool pill;
    } cases[] = {
        {at(8, 59, 59), std::nullopt, false}, {at(9, 0), u"1h"_s, false},  {at(9, 1), u"59m"_s, false},
        {at(9, 54, 59), u"6m"_s, false},      {at(9, 55), std::nullopt, true}, {at(10, 29, 59), std::nullopt, true},
        {at(10, 30), std::nullopt, false},
    };
    for (const auto& c : cases) {
        moveTo(c.now);
        // Made anew for each time, so the result does not hang on when the last tick came.
        MeetingButton& button = make();
        const std::string when = c.now.time().toString().toStdString();
        EXPECT_EQ(button.bell().countdown(), c.countdown) << when;
        EXPECT_EQ(button.pill().isVisibleTo(&button), c.pill) << when;
    }
    // The button of the last case, at 10:30, is still standing.
    EXPECT_EQ(shown->bell().toolTip(), u"Meetings"_s) << "nothing is left to feature";
}

TEST_F(MeetingButtonTest, TheButtonFollowsTheClockEvery15Seconds)
{
    feed({event("call", "Weekly sync", at(10, 0), at(10, 30), kMeet)});
    // Chosen so that the next evaluation, 15 seconds on, falls at 9:55:05, just past the moment
    // the pill is due.
    moveTo(at(9, 54, 50));
    MeetingButton& button = make();
    EXPECT_EQ(button.bell().countdown(), u"6m"_s);
    moveTo(at(9, 55, 4));
    EXPECT_FALSE(button.pill().isVisibleTo(&button)) << "14 seconds in, not evaluated yet";
    moveTo(at(9, 55, 5));
    EXPECT_TRUE(button.pill().isVisibleTo(&button));
    EXPECT_EQ(button.bell().countdown(), std::nullopt);
    EXPECT_EQ(button.pill().toolTip(), u"Join Weekly sync · Google Meet"_s);
    EXPECT_EQ(button.pill().accessibleName(), u"Join Weekly sync"_s);
    EXPECT_EQ(button.pill().height(), JoinPill::kHeight);
    // right() is the last pixel inside the pill, so one is added to reach its outer edge: a pill
    // 80 wide at 0 ends at 79, and the spacing begins at 80.
    EXPECT_EQ(button.pill().geometry().right() + 1 + MeetingButton::kSpacing, button.bell().x())
        << "the pill stands left of the bell";
    hover(button.pill());
    EXPECT_TRUE(button.pill().isHovered());
    leave();
    EXPECT_FALSE(button.pill().isHovered());
}

TEST_F(MeetingButtonTest, OfTwoRunningMeetingsTheOneWithALinkIsFeaturedWithItsPill)
{
    // The meeting without a link starts earlier and comes first in the feed, so neither of these
    // may decide.
    feed({event("a-plain", "Workshop", at(9, 50), at(10, 30)), event("b-call", "Standup", at(9, 55), at(10, 30), kMeet)});
    moveTo(at(10, 0));
    MeetingButton& button = make();
    ASSERT_TRUE(button.pill().isVisibleTo(&button));
    EXPECT_EQ(button.pill().meeting().title, u"Standup"_s);
}

TEST_F(MeetingButtonTest, ItsReminderPulsesThePillJoiningClearsItAndAnotherOccurrencesDoesNot)
{
    ManualAnimationClock frames;
    // Two occurrences, 9:00–9:20 and 10:00–10:20, which share all but their times.
    feed({event("sync", "Sync", at(9, 0), at(9, 20), kMeet + "RRULE:FREQ=HOURLY;COUNT=2\r\n")});
    ASSERT_EQ(center.meetings().size(), 2);
    // One minute before the first occurrence, when its reminder is due.
    moveTo(at(8, 59));
    center.checkReminders(clock->date());
    const std::optional<QString> first = center.alerting();
    ASSERT_TRUE(first);

    // The first occurrence's reminder still held while the second is featured.
    moveTo(at(9, 55));
    MeetingButton& button = make();
    ASSERT_TRUE(button.pill().isVisibleTo(&button));
    ASSERT_EQ(center.alerting(), first);
    // Reminder keys differ between occurrences of one event; the pill compares them, so an alert
    // for the 9:00 one must leave the 10:00 one still.
    ASSERT_NE(button.pill().meeting().reminderKey(), *first);
    EXPECT_FALSE(button.pill().isAlerting());
    EXPECT_FALSE(button.pill().isPulsing());
    EXPECT_EQ(button.pill().ringOpacity(), 0);

    // The second occurrence's own reminder now takes the place of the first, and the standing
    // button has to pick it up.
    moveTo(at(9, 59));
    center.checkReminders(clock->date());
    settle();
    ASSERT_EQ(center.alerting(), button.pill().meeting().reminderKey());
    EXPECT_TRUE(button.pill().isAlerting());
    EXPECT_TRUE(button.pill().isPulsing());
    EXPECT_DOUBLE_EQ(button.pill().ringOpacity(), JoinPill::kRingOpacity);
    EXPECT_DOUBLE_EQ(button.pill().ringScale(), 1.0);
    // Half of the 1.4 s cycle: the ring has grown and faded but reached neither end.
    frames.advance(std::chrono::milliseconds(700));
    EXPECT_GT(button.pill().ringScale(), 1.0);
    EXPECT_LT(button.pill().ringScale(), 1.0 + JoinPill::kRingGrowth);
    EXPECT_LT(button.pill().ringOpacity(), JoinPill::kRingOpacity);
    // 1450 ms in all, so 50 ms into the second cycle, where the ring is close to its first size
    // again.
    frames.advance(std::chrono::milliseconds(750));
    EXPECT_LT(button.pill().ringScale(), 1.05) << "it starts again every 1.4 s";

    QTest::mouseClick(&button.pill(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QList<QUrl>({QUrl(u"https://meet.google.com/abc-defg-hij"_s)}));
    // Joining also ends the alert in the center, which is what stops the ring.
    EXPECT_EQ(center.alerting(), std::nullopt);
    EXPECT_FALSE(button.pill().isAlerting());
    EXPECT_FALSE(button.pill().isPulsing());
    EXPECT_EQ(button.pill().ringOpacity(), 0);
    EXPECT_FALSE(button.isShowingList()) << "the pill leaves the popover alone";
}

TEST_F(MeetingButtonTest, ThePillOpensTheCallThroughTheDesktop)
{
    WorkspaceRecorder recorder;
    // Replaces the fixture's own opener, which only collects addresses, with the call that goes to
    // the desktop.
    center.setOpen([](const QUrl& url) { Workspace::open(url); });
    // Near enough to the fixture's starting time for the pill to show, so the clock is not moved.
    feed({event("call", "Call", at(8, 3), at(8, 30), kMeet)});
    MeetingButton& button = make();
    ASSERT_TRUE(button.pill().isVisibleTo(&button));
    QTest::mouseClick(&button.pill(), Qt::LeftButton);
    EXPECT_EQ(recorder.opened(1), QStringList{u"https://meet.google.com/abc-defg-hij"_s});
}

TEST_F(MeetingButtonTest, TheBellTogglesThePopoverAndItsCloseActionsClearTheOpenState)
{
    MeetingButton& button = make();
    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(button.isShowingList());
    // The open state changes with the click, but the panel may come later, so it is waited for.
    ASSERT_TRUE(spinUntil([&] { return button.popover().panel() != nullptr; }));
    auto* content = button.popover().panel()->findChild<MeetingsPopover*>();
    ASSERT_TRUE(content);
    EXPECT_EQ(button.bell().ink(), rgbColor(Theme::onAccentRGB()));
    EXPECT_EQ(button.bell().ground(), Theme::accent());
    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(button.isShowingList());
    EXPECT_FALSE(button.popover().panel());

    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return button.popover().panel() != nullptr; }));
    // Looked up again, because the earlier content went with its panel when the popover closed.
    content = button.popover().panel()->findChild<MeetingsPopover*>();
    QTest::mouseClick(&content->settingsButton(), Qt::LeftButton);
    settle();
    // Leaving for the settings must clear the button's state and the bell's alike, or the next
    // click would close instead of open.
    EXPECT_FALSE(button.isShowingList());
    EXPECT_FALSE(button.bell().isOpen());
    EXPECT_EQ(sections, QStringList({u"meetings"_s}));

    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return button.popover().panel() != nullptr; }));
    // Closes the panel behind the button's back, without a click on the bell; the open state has
    // to follow.
    button.popover().panel()->close();
    settle();
    EXPECT_FALSE(button.isShowingList()) << "closed by itself";
    EXPECT_FALSE(button.bell().isOpen());
}

TEST_F(MeetingButtonTest, InItsPanelThePopoverIsAsTallAsTheListAndTheErrorUnderIt)
{
    calendar.setSource(MeetingSource::calendar);
    // Not refreshing is also true before the refresh has begun, so a valid last refresh is asked
    // for as well.
    ASSERT_TRUE(spinUntil([&] { return center.lastRefresh().isValid() && !center.isRefreshing(); }));
    // Nothing was fed, so the refresh ends in the error whose box this test measures.
    ASSERT_TRUE(calendar.lastError());
    MeetingButton& button = make();
    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return button.popover().panel() != nullptr; }));
    settle();
    auto* content = button.popover().panel()->findChild<MeetingsPopover*>();
    ASSERT_TRUE(content && content->list());
    const MeetingList& list = *content->list();
    EXPECT_EQ(content->width(), MeetingsPopover::kWidth);
    EXPECT_GT(list.height(), 40);
    // The list's height depends on its width, so it is compared with what it needs at the width
    // the panel gave it.
    EXPECT_EQ(list.height(), list.heightForWidth(list.width()));
    // bottom() is the last row inside the list; one more is its outer edge, from which the spacing
    // is counted.
    EXPECT_EQ(content->errorBox().y(), list.geometry().bottom() + 1 + MeetingsPopover::kSpacing);
    EXPECT_EQ(content->height(), content->errorBox().geometry().bottom() + 1 + MeetingsPopover::kPadding)
        << "nothing left over below";
}

TEST_F(MeetingButtonTest, OpenInTheTeenageStyleTheBellKeepsItsColoursAndShowsTheAccentDot)
{
    ThemeSpec teenage = ThemeStore::shared().current();
    teenage.id = u"test-teenage"_s;
    teenage.style = ThemeStyle::teenage;
    ThemeStore::shared().select(teenage);
    MeetingButton& button = make();
    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    settle();
    ASSERT_TRUE(button.bell().isOpen());
    // In this style the open bell keeps the toolbar ink instead of turning to the ink used on the
    // accent.
    EXPECT_EQ(button.bell().ink(), Theme::toolbarInk().resolve());
    leave();
    const QImage picture = button.bell().grab().toImage();
    // The grabbed picture has device pixels while rect() is in logical ones: at a ratio of 2 the
    // point 10 lies at pixel 20.
    const qreal scale = picture.devicePixelRatio();
    const QRect bell = button.bell().rect();
    EXPECT_EQ(picture.pixelColor(int(bell.center().x() * scale), int((bell.bottom() - 2.5) * scale)).rgb(),
              Theme::accent().rgb())
        << "the dot sits at the bottom centre";
    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    settle();
    // The same spot on the closed bell, to show that the accent found there came from the dot.
    const QImage closed = button.bell().grab().toImage();
    EXPECT_NE(closed.pixelColor(int(bell.center().x() * scale), int((bell.bottom() - 2.5) * scale)).rgb(),
              Theme::accent().rgb());
}

TEST_F(MeetingButtonTest, WithMotionOnHoverAndOpeningEase)
{
    MeetingButton& button = make();
    hover(button.bell());
    // Read before spinning the event loop further, while the animation is still on its way; the
    // wait then shows that it does arrive at exactly 1.
    EXPECT_LT(button.bell().hoverAmount(), 1.0);
    ASSERT_TRUE(spinUntil([&] { return button.bell().hoverAmount() == 1.0; }));
    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    EXPECT_LT(button.bell().openAmount(), 1.0);
    ASSERT_TRUE(spinUntil([&] { return button.bell().openAmount() == 1.0; }));
}

TEST_F(MeetingButtonTest, WithLessMotionHoverAndOpeningSwitchAtOnceAndTheRingStillPulses)
{
    // Has to start before the button is made and hovered, so that no transition begins with full
    // motion.
    ReducedMotionDesktop desktop;
    // An empty answer means it started; otherwise the test is skipped with the reason, as it would
    // show nothing about reduced motion.
    if (const std::string why = desktop.start(); !why.empty())
        GTEST_SKIP() << why;
    ManualAnimationClock frames;
    feed({event("call", "Call", at(8, 1), at(8, 30), kMeet)});
    // The reminder is raised before the button exists, so the new pill must find the alert already
    // held.
    center.checkReminders(clock->date());
    MeetingButton& button = make();
    hover(button.bell());
    // No waiting here or after the click: the amounts have to be at their end straight away.
    EXPECT_EQ(button.bell().hoverAmount(), 1.0);
    QTest::mouseClick(&button.bell(), Qt::LeftButton);
    EXPECT_EQ(button.bell().openAmount(), 1.0);
    ASSERT_TRUE(button.pill().isPulsing());
    settle();
    // Half a cycle again; the ring must have grown although the other transitions no longer run.
    frames.advance(std::chrono::milliseconds(700));
    EXPECT_GT(button.pill().ringScale(), 1.0);
}

} // namespace
} // namespace tarnwick::test
