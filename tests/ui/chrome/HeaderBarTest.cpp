/*
 * Checks the header bar in a real window: which of its five arrangements it picks for a width,
 * what they contain, and that its buttons act on the shared state. Cases set the state, let
 * header() build the bar on first use, then size the window through giveRoom() from the width an
 * arrangement reports as needed. Arrangements are numbered from 1, the roomiest, to 5, the
 * tightest, while arrangements() is indexed from 0 and holds null for one that isn't offered. The
 * last fixture adds a desktop with animations turned off.
 */
#include "ui/chrome/HeaderBar.h"

#include "core/files/FolderPaths.h"
#include "core/layout/HeaderElement.h"
#include "core/theme/ThemeRoles.h"
#include "remote/google/MeetingCenter.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"
#include "state/sidebar/SidebarLayout.h"
#include "ui/PaneFixture.h"
#include "ui/chrome/HeaderArrangement.h"
#include "ui/chrome/LauncherBar.h"
#include "ui/chrome/ToolbarIconButton.h"
#include "ui/command/FilterButton.h"
#include "ui/command/FilterRow.h"
#include "ui/command/ViewModeCluster.h"
#include "ui/command/ViewModeMenu.h"
#include "ui/kit/Motion.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/meetings/MeetingBell.h"
#include "ui/meetings/MeetingButton.h"
#include "ui/meetings/MeetingsPopover.h"
#include "ui/settings/SettingsFrame.h"
#include "state/settings/SettingsWindow.h"
#include "ui/chrome/FrameWindow.h"
#include "ui/tools/QuickButtonsIsland.h"
#include "support/EventLoop.h"
#include "support/ReducedMotionDesktop.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick::test {
namespace {

// The header in a real window over a real state with two panes; its width
// is the window's, changed by resizing the window.
class HeaderBarTest : public PaneWidgetTest {
protected:
    void SetUp() override
    {
        temp.file("Work/Shoot/IMG_0001.jpg", "jpg");
        temp.file("Work/poster.psd", "psd");
        temp.folder("Other");
        list(PaneSide::left, "Work");
        list(PaneSide::right, "Other");
    }
    // The meeting center is one for the whole process, so a button switched on here would still be
    // on in later cases.
    void TearDown() override { MeetingCenter::shared().setShowsButton(false); }

    // Built on first use, so a case can set up the sidebar, the hidden elements or the meetings
    // beforehand. The layout has no margins, which makes the bar as wide as the window. The window
    // owns the bar.
    HeaderBar& header()
    {
        if (!header_) {
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(0, 0, 0, 0);
            header_ = new HeaderBar(state(), VoiceCommandCenter::shared(), &window);
            column->addWidget(header_);
            showWindow(1600, HeaderBar::kHeight);
        }
        return *header_;
    }

    // The window made as wide as the controls row needs to be `room` wide.
    void giveRoom(int room)
    {
        // Adds back what the bar takes off its width before the controls row: the sidebar's span
        // on the left and the inset on the right. giveRoom(need(2)) thus makes the second
        // arrangement fit exactly, and one less makes it miss by a pixel.
        window.resize(HeaderBar::sidebarSpan(state().sidebar().sidebarWidth()) + HeaderBar::kTrailingInset + room,
                      HeaderBar::kHeight);
        settle();
    }

    // Takes the arrangement's number, counted from 1. That arrangement must be offered, as a null
    // entry would be used without a check: need(3) is valid only with at least two quick buttons.
    int need(int number) { return header().arrangements().at(number - 1)->sizeHint().width(); }
    HeaderArrangement& shown() { return *header().shownArrangement(); }

    HeaderBar* header_ = nullptr;
};

TEST_F(HeaderBarTest, ASidebarNarrowerThan120CountsAs120AndTheRowStartsAtItsEnd)
{
    // The span is the sidebar's width, taken as at least 120, less 88: 0, 60 and 120 all give 32,
    // and 300 gives 212. The controls row begins there and gets the rest of the 1200 but for the
    // inset.
    const struct {
        double sidebarWidth;
        int span;
    } cases[] = {{0, 32}, {60, 32}, {120, 32}, {300, 212}};
    for (const auto& c : cases) {
        state().sidebar().setSidebarWidth(c.sidebarWidth);
        header();
        window.resize(1200, HeaderBar::kHeight);
        settle();
        EXPECT_EQ(HeaderBar::sidebarSpan(c.sidebarWidth), c.span) << c.sidebarWidth;
        EXPECT_EQ(header().sidebarRegion().width(), c.span) << c.sidebarWidth;
        EXPECT_EQ(header().controlsRow().x(), c.span) << c.sidebarWidth;
        EXPECT_EQ(header().controlsRow().width(), 1200 - c.span - HeaderBar::kTrailingInset) << c.sidebarWidth;
    }
}

TEST_F(HeaderBarTest, TheMeetingsPlaceHoldsTheMeetingButtonWhosePopoverOpensMeetingsSettings)
{
    MeetingCenter::shared().setShowsButton(true);
    auto* button = header().meetingsPlace().findChild<MeetingButton*>();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(header().meetingsPlace().width(), button->width() + HeaderBar::kMeetingsMargin);
    QTest::mouseClick(&button->bell(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return button->popover().panel() != nullptr; }));
    auto* popover = button->popover().panel()->findChild<MeetingsPopover*>();
    ASSERT_TRUE(popover);
    EXPECT_EQ(popover->width(), MeetingsPopover::kWidth);
    EXPECT_GE(button->popover().panel()->geometry().top(), button->bell().mapToGlobal(QPoint(0, button->bell().height())).y())
        << "below the bell";
    QTest::mouseClick(&popover->settingsButton(), Qt::LeftButton);
    EXPECT_FALSE(button->isShowingList());
    ASSERT_TRUE(SettingsFrame::shared().window());
    EXPECT_TRUE(SettingsFrame::shared().window()->isVisible());
    EXPECT_EQ(state().settingsWindow().section(), SettingsWindow::Section::meetings);
    // The settings frame is shared by the process, so its window would stay open into the next
    // case.
    SettingsFrame::shared().window()->close();
}

TEST_F(HeaderBarTest, TheMeetingsPlaceShowsOnlyWithTheSidebarAndTheToggleSwitchesIt)
{
    // The place needs both the sidebar and the meeting center's switch, so each is turned off
    // while the other is on.
    MeetingCenter::shared().setShowsButton(true);
    EXPECT_TRUE(header().meetingsPlace().isVisible());
    QTest::mouseClick(header().sidebarToggle(), Qt::LeftButton);
    EXPECT_FALSE(state().sidebar().showSidebar());
    EXPECT_FALSE(header().sidebarToggle()->isOn());
    EXPECT_FALSE(header().meetingsPlace().isVisible()) << "the sidebar is hidden";
    QTest::mouseClick(header().sidebarToggle(), Qt::LeftButton);
    EXPECT_TRUE(state().sidebar().showSidebar());
    EXPECT_TRUE(header().meetingsPlace().isVisible());
    MeetingCenter::shared().setShowsButton(false);
    EXPECT_FALSE(header().meetingsPlace().isVisible());

    state().bars().setHeaderHidden({HeaderElement::sidebarButton});
    EXPECT_FALSE(header().sidebarToggle()->isVisible());
}

TEST_F(HeaderBarTest, WithFewerThanTwoQuickButtonsTooNarrowForTheSecondGoesToTheFourth)
{
    ASSERT_EQ(state().bars().quickButtons().size(), 1);
    header();
    EXPECT_EQ(header().arrangements().at(2), nullptr) << "the third is not offered";
    // The next step rests on this: one pixel under need(2) still fits the fourth only if the
    // fourth needs less than the second.
    ASSERT_LT(need(4), need(2));
    giveRoom(need(2) - 1);
    EXPECT_EQ(header().arrangement(), 4);

    // With three quick buttons the third arrangement is offered, which folds them where the second
    // spreads them out. need(2) is asked again below, because the added buttons can change the
    // widths.
    state().bars().setQuickButtons({u"zip"_qs, u"recordWindow"_qs, u"recordRegion"_qs});
    ASSERT_NE(header().arrangements().at(2), nullptr);
    ASSERT_LT(need(3), need(2));
    giveRoom(need(2) - 1);
    EXPECT_EQ(header().arrangement(), 3);
    EXPECT_TRUE(shown().quickButtons()->folded());
    giveRoom(need(2));
    EXPECT_EQ(header().arrangement(), 2);
    EXPECT_FALSE(shown().quickButtons()->folded());
}

TEST_F(HeaderBarTest, NarrowingIntoTheFifthAndBackFlipsTheFitFlag)
{
    header();
    giveRoom(need(1));
    EXPECT_EQ(header().arrangement(), 1);
    EXPECT_TRUE(state().bars().headerFitsControls());
    // The spy starts once the first arrangement is shown, so two flips count: off on entering the
    // fifth, on again on leaving it. Going on from the fourth to the first leaves the flag on and
    // sends nothing.
    QSignalSpy flips(&state().bars(), &WindowBars::headerFitsControlsChanged);

    giveRoom(need(4) - 1);
    EXPECT_EQ(header().arrangement(), 5);
    EXPECT_FALSE(state().bars().headerFitsControls());
    giveRoom(need(4));
    EXPECT_EQ(header().arrangement(), 4);
    EXPECT_TRUE(state().bars().headerFitsControls());
    giveRoom(need(1));
    EXPECT_EQ(header().arrangement(), 1);
    EXPECT_EQ(flips.count(), 2) << "only changes are told";
}

TEST_F(HeaderBarTest, ABarNotShownYetTellsNothing)
{
    QSignalSpy flips(&state().bars(), &WindowBars::headerFitsControlsChanged);
    // Of the 100 pixels the sidebar's span takes at least 32, which leaves little for the
    // controls. The flag still stays on, because this bar is not shown.
    HeaderBar bar(state(), VoiceCommandCenter::shared());
    bar.resize(100, HeaderBar::kHeight);
    settle();
    EXPECT_TRUE(state().bars().headerFitsControls());
    EXPECT_EQ(flips.count(), 0);
}

TEST_F(HeaderBarTest, WithViewModesAndFilterHiddenThereIsNoMiddleGroupAndTheSpacerShowsAtEveryLevel)
{
    state().bars().setHeaderHidden({HeaderElement::viewModes, HeaderElement::filter});
    header();
    for (HeaderArrangement* each : header().arrangements()) {
        if (!each)
            continue;
        EXPECT_EQ(each->middle(), nullptr) << each->level();
        EXPECT_NE(each->spacer(), nullptr) << each->level();
    }
    // With the filter back, the first two arrangements have a field that stretches and need no
    // spacer. The fourth has just a filter button, so a spacer takes up the free width.
    state().bars().setHeaderHidden({});
    EXPECT_EQ(header().arrangements().at(0)->spacer(), nullptr) << "the field takes the free width";
    EXPECT_EQ(header().arrangements().at(1)->spacer(), nullptr);
    EXPECT_NE(header().arrangements().at(3)->spacer(), nullptr);
}

TEST_F(HeaderBarTest, LevelZeroReserves431ForViewModesAndField_225WithoutTheField)
{
    const struct {
        QSet<HeaderElement> hidden;
        int reserved;
    } cases[] = {{{}, 431}, {{HeaderElement::filter}, 225}, {{HeaderElement::viewModes}, 0}};
    // The 431 are 225 for the view modes and 206 for the field. Hiding the view modes drops the
    // reserve to 0 although the field stays, so the middle group is still there but has no
    // minimum.
    for (const auto& c : cases) {
        state().bars().setHeaderHidden(c.hidden);
        HeaderArrangement& full = *header().arrangements().at(0);
        ASSERT_NE(full.middle(), nullptr);
        EXPECT_EQ(full.middle()->minimumWidth(), c.reserved);
        EXPECT_GE(full.sizeHint().width(), c.reserved);
        EXPECT_EQ(header().arrangements().at(1)->middle()->minimumWidth(), 0) << "only level 0 reserves";
    }
    state().bars().setHeaderHidden({HeaderElement::filter});
    giveRoom(need(1));
    ASSERT_EQ(header().arrangement(), 1);
    EXPECT_EQ(shown().middle()->width(), 225);
    EXPECT_NE(shown().viewModeCluster(), nullptr);
}

TEST_F(HeaderBarTest, EachLevelShowsItsViewModeControlAndField)
{
    header();
    // The index runs ahead of the level here: index 3 is level 2 and index 4 is level 3.
    const auto& all = header().arrangements();
    EXPECT_NE(all.at(0)->viewModeCluster(), nullptr);
    ASSERT_NE(all.at(0)->field(), nullptr);
    EXPECT_GE(all.at(0)->field()->minimumWidth(), 200);
    EXPECT_NE(all.at(1)->viewModeMenu(), nullptr);
    ASSERT_NE(all.at(1)->field(), nullptr);
    EXPECT_EQ(all.at(1)->field()->minimumWidth(), 140);

    ASSERT_NE(all.at(3)->filterButton(), nullptr) << "level 2";
    EXPECT_FALSE(all.at(3)->filterButton()->isOpen());
    EXPECT_EQ(all.at(3)->field(), nullptr);
    EXPECT_NE(all.at(3)->viewModeMenu(), nullptr);
    EXPECT_TRUE(all.at(3)->quickButtons()->folded());

    EXPECT_EQ(all.at(4)->middle(), nullptr) << "level 3";
    EXPECT_EQ(all.at(4)->viewModeMenu(), nullptr);
    EXPECT_EQ(all.at(4)->filterButton(), nullptr);
    EXPECT_EQ(all.at(4)->field(), nullptr);

    state().bars().setShowLauncher(false);
    EXPECT_EQ(header().arrangements().at(0)->launcher(), nullptr);
    state().bars().setShowLauncher(true);
    EXPECT_NE(header().arrangements().at(0)->launcher(), nullptr);
}

TEST_F(HeaderBarTest, TheButtonsActOnTheActivePanesTab)
{
    header();
    giveRoom(need(1));
    // With the right side active, the left tab serves as the control: it must still be at Work
    // after the clicks below.
    state().setActiveSide(PaneSide::right);
    TabModel& left = *state().pane(PaneSide::left).activeTab();
    TabModel& right = *state().pane(PaneSide::right).activeTab();
    EXPECT_FALSE(shown().forward()->isEnabled());
    EXPECT_TRUE(shown().up()->isEnabled());

    // The right tab's history is now Other, then Work/Shoot, so back and forward each have one
    // step to take. Up then leads to the parent folder, Work.
    show(right, "Work/Shoot");
    settle();
    ASSERT_TRUE(shown().back()->isEnabled());
    QTest::mouseClick(shown().back(), Qt::LeftButton);
    settle();
    EXPECT_EQ(right.url(), url("Other"));
    EXPECT_EQ(left.url(), url("Work"));
    ASSERT_TRUE(shown().forward()->isEnabled());
    QTest::mouseClick(shown().forward(), Qt::LeftButton);
    settle();
    EXPECT_EQ(right.url(), url("Work/Shoot"));
    QTest::mouseClick(shown().up(), Qt::LeftButton);
    settle();
    EXPECT_EQ(right.url(), url("Work"));

    right.setSelection({url("Work/poster.psd")});
    QTest::mouseClick(shown().trash(), Qt::LeftButton);
    EXPECT_TRUE(spinUntil([&] { return !QFile::exists(temp / "Work/poster.psd"); }));
    EXPECT_TRUE(QFile::exists(temp / "Work/Shoot/IMG_0001.jpg"));

    QTest::mouseClick(shown().newFolder(), Qt::LeftButton);
    EXPECT_EQ(state().sheet(), SheetKind::newFolder);

    // Going back from Work leaves a step ahead in the right tab. The button turning disabled after
    // the switch to the left therefore shows that the bar follows the active side.
    QTest::mouseClick(shown().back(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown().forward()->isEnabled());
    state().setActiveSide(PaneSide::left);
    settle();
    EXPECT_FALSE(shown().forward()->isEnabled()) << "the left tab has nothing ahead";
    EXPECT_EQ(left.url(), url("Work"));
}

TEST_F(HeaderBarTest, ThreeAppearanceClicksReturnToTheStart)
{
    header();
    giveRoom(need(1));
    const AppearanceMode start = state().appearanceMode();
    QStringList helps;
    // Three clicks pass through all three modes whatever the start was. Each tooltip is read after
    // its click, and the texts are looked up in no particular order, since the start decides which
    // comes first.
    for (int click = 0; click < 3; ++click) {
        QTest::mouseClick(shown().appearance(), Qt::LeftButton);
        helps.append(shown().appearance()->toolTip());
    }
    EXPECT_EQ(state().appearanceMode(), start);
    EXPECT_EQ(helps.size(), 3);
    EXPECT_TRUE(helps.contains("Appearance: Dark — click to switch")) << helps.join(u" / ").toStdString();
    EXPECT_TRUE(helps.contains("Appearance: Light — click to switch"));
    EXPECT_TRUE(helps.contains("Appearance: System — click to switch"));
}


// The program's reduced-motion reader on a private session bus whose portal
// stand-in says the desktop turned animations off.
class HeaderBarReducedMotionTest : public HeaderBarTest {
protected:
    void SetUp() override
    {
        HeaderBarTest::SetUp();
        // start() returns an empty string on success and otherwise the reason for the skip. This
        // runs before the case first calls header(), so the bar is built with the desktop's
        // setting in place.
        if (const std::string skip = desktop.start(); !skip.empty())
            GTEST_SKIP() << skip;
    }

    static QRgb tile(ToolbarIconButton& button)
    {
        // The grabbed image is in device pixels, so the point (3, 14) is scaled: at a ratio of 2
        // it is read at (6, 28).
        const QImage image = button.grab().toImage();
        const double ratio = image.devicePixelRatio();
        return image.pixelColor(int(3 * ratio), int(14 * ratio)).rgb();
    }

    ReducedMotionDesktop desktop;
};

TEST_F(HeaderBarReducedMotionTest, TheSidebarToggleSwitchesOnAtOnce)
{
    state().sidebar().setShowSidebar(false);
    header();
    EXPECT_NE(tile(*header().sidebarToggle()), Theme::accent().rgb());
    // The colour is read straight after the click, with no turn of the event loop between, so a
    // fade would still show another colour than the full accent.
    QTest::mouseClick(header().sidebarToggle(), Qt::LeftButton);
    EXPECT_EQ(tile(*header().sidebarToggle()), Theme::accent().rgb()) << "it faded in";
}

} // namespace
} // namespace tarnwick::test
