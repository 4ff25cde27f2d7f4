/*
 * Drives the header's view mode menu and filter button against real application state and checks
 * that they follow it. The fixture supplies the state, the window and the panes, and each test
 * adds a fresh widget to that window, changes the state and reads the widget back. Opening the
 * popover and showing the session take effect on a later turn, so those tests call settle() before
 * they look.
 */
#include "core/layout/HeaderFieldMode.h"
#include "state/chrome/WindowBars.h"
#include "state/command/VoiceCommandCenter.h"
#include "ui/PaneFixture.h"
#include "state/command/VoiceSession.h"
#include "ui/command/AssistantPhaseView.h"
#include "ui/command/FilterButton.h"
#include "ui/kit/ThemedPopover.h"
#include "ui/command/ViewModeMenu.h"
#include "ui/menus/MenuModel.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

class HeaderControlsTest : public test::PaneWidgetTest {
protected:
    VoiceCommandCenter centre;
};

TEST_F(HeaderControlsTest, TheModeMenuListsSixModesWithTheCurrentOneChecked)
{
    auto* menu = new ViewModeMenu(state(), PaneSide::right, &window);
    // The mode changes after the menu widget exists, so the tooltip check below shows that it
    // follows the state rather than a value read once at construction.
    state().right().setViewMode(ViewMode::images);
    showWindow(200, 60);
    EXPECT_EQ(menu->toolTip(), QStringLiteral("View: Images"));
    MenuModel model;
    menu->build(model);
    ASSERT_EQ(model.entries().size(), 6);
    for (int i = 0; i < 6; ++i) {
        const ViewMode mode = ViewMode::allCases[size_t(i)];
        EXPECT_EQ(model.entries()[i]->title, mode.label());
        EXPECT_EQ(model.entries()[i]->state, mode == ViewMode::images ? Qt::Checked : Qt::Unchecked);
        EXPECT_EQ(model.entries()[i]->toolTip, mode.help());
    }
    // Choosing the current mode again still goes through the state.
    model.entries()[2]->action()();
    // The mode was images already and stays so, which leaves the active side as the visible result
    // of the action.
    EXPECT_EQ(state().activeSide(), PaneSide::right);
    model.entries()[5]->action()();
    EXPECT_EQ(state().right().viewMode(), ViewMode::preview);
}

TEST_F(HeaderControlsTest, TheFilterButtonFollowsTheModesAndOpensOnAFocusRequestInAssistantModeOnly)
{
    auto* button = new FilterButton(state(), centre, &window);
    button->setGeometry(10, 10, 32, 28);
    showWindow(400, 300);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Just ask — the assistant"));
    state().bars().setHeaderFieldMode(HeaderFieldMode::findFiles);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Find files"));
    EXPECT_FALSE(button->isOn());

    // A focus request in filter mode opens nothing.
    TabModel& tab = list(PaneSide::left, QStringLiteral("Work"));
    // A filter of blanks holds no command text, yet the request must still leave the popover
    // closed while the header is in find-files mode.
    tab.setFilter(QStringLiteral("   "));
    centre.commandFromFilter(tab, state());
    settle();
    EXPECT_FALSE(button->isOpen());

    // Opening the assistant also switches the header field back from find files, which is why the
    // tooltip returns to the assistant's.
    centre.openAssistant(state(), false);
    settle();
    EXPECT_EQ(button->toolTip(), QStringLiteral("Just ask — the assistant"));
    EXPECT_TRUE(button->isOn());
    EXPECT_TRUE(button->isOpen());
}

// Under the popover's field the session shows while it is under way.
TEST_F(HeaderControlsTest, TheFilterPopoverShowsTheSessionUnderItsField)
{
    auto* button = new FilterButton(state(), centre, &window);
    button->setGeometry(10, 10, 32, 28);
    showWindow(400, 300);
    centre.openAssistant(state(), false);
    settle();
    ASSERT_TRUE(button->isOpen());
    QWidget* panel = button->findChild<ThemedPopover*>()->panel();
    ASSERT_TRUE(panel);
    // Looked up afresh on every call, because the view exists only while the session is under way
    // and a kept pointer would dangle once it goes idle.
    const auto phaseView = [&] { return panel->findChild<AssistantPhaseView*>(); };
    EXPECT_FALSE(phaseView()) << "an idle session";
    centre.session()->setPhase(VoiceSession::Phase::of(VoiceSession::Phase::Kind::thinking));
    settle();
    ASSERT_TRUE(phaseView());
    EXPECT_TRUE(phaseView()->isVisible());
    EXPECT_EQ(phaseView()->width(), FilterButton::kPhaseWidth);
    EXPECT_EQ(phaseView()->session(), centre.session());
    centre.session()->setPhase(VoiceSession::Phase::of(VoiceSession::Phase::Kind::idle));
    settle();
    EXPECT_FALSE(phaseView());
}

} // namespace
} // namespace tarnwick
