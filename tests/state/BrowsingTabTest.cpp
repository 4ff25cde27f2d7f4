/*
 * Checks how ToolTabs::browsingTab finds or makes the folder tab that a tool tab works on, and
 * brings it forward. The tests build their own AppState, open tools through openToolTab and
 * compare the returned tab with the pane's active tab, the active side or the tab count. The side
 * is set back to left before the call where a change of side is under test, since opening a tool
 * may move it.
 */
#include "core/panes/PaneModel.h"
#include "state/FolderStateFixture.h"
#include "state/chrome/WindowBars.h"
#include "state/tools/ToolTabs.h"


#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class BrowsingTabTest : public FolderStateTest {};

using Kind = ToolTab::Kind;

// Dereferences unchecked, so the tab passed has to hold a tool.
ToolTab& toolOf(TabModel* tab) { return *tab->toolTab(); }

TEST_F(BrowsingTabTest, TheHostTabWhileThePaneHoldsItElseTheFirstFolderTab)
{
    for (const bool hostGone : {false, true}) {
        AppState state(clock, defaults);
        state.setDualPane(true);
        PaneModel& right = state.right();
        show(*right.activeTab(), "One");
        right.openTab(url("Two"));
        TabModel* first = right.tabs()[0];
        TabModel* host = right.tabs()[1];
        // With the left side active and no side named, the tool opens in the right pane, which is
        // how it gets Two as its host.
        state.setActiveSide(PaneSide::left);
        ASSERT_TRUE(state.toolTabs().openToolTab(Kind::findFiles));
        TabModel* toolTab = right.activeTab();
        ASSERT_EQ(toolOf(toolTab).hostTab(), host);
        if (hostGone) {
            // Only One is left as a folder tab beside the tool, so the fallback can pick nothing
            // else.
            right.removeTab(int(right.tabs().indexOf(host)), url("One"));
            deleteDroppedTabs();
        }
        state.setActiveSide(PaneSide::left);

        TabModel* picked = state.toolTabs().browsingTab(toolOf(toolTab));

        EXPECT_EQ(picked, hostGone ? first : host);
        EXPECT_EQ(right.activeTab(), picked);
        EXPECT_EQ(state.activeSide(), PaneSide::right);
        EXPECT_TRUE(right.tabs().contains(toolTab));
    }
}

TEST_F(BrowsingTabTest, APaneOfToolTabsOnlyGetsANewFolderTabUnlessFull)
{
    for (const int tools : {PaneModel::kMostTabs - 1, PaneModel::kMostTabs}) {
        AppState state(clock, defaults);
        state.setDualPane(false);
        PaneModel& left = state.left();
        show(*left.activeTab(), "Home");
        // Tools of as many kinds: a second of one kind would bring the first
        // forward instead.
        const Kind kinds[] = {Kind::findFiles, Kind::visualSearch, Kind::connectServer,
                              Kind::advancedSelect, Kind::fields, Kind::callNotes};
        // The folder tab and these tools fill the pane exactly, so one more tool fits only once
        // that tab is gone. The array holds six kinds, so kMostTabs may not exceed six here.
        for (int made = 0; made < PaneModel::kMostTabs - 1; ++made)
            ASSERT_TRUE(state.toolTabs().openToolTab(kinds[made], std::nullopt, PaneSide::left));
        // The folder tab the tools stood on leaves: only tools remain.
        left.removeTab(0, url("Home"));
        deleteDroppedTabs();
        if (tools == PaneModel::kMostTabs) {
            ASSERT_TRUE(state.toolTabs().openToolTab(kinds[PaneModel::kMostTabs - 1], std::nullopt, PaneSide::left));
        }
        ASSERT_EQ(int(left.tabs().size()), tools);
        ToolTab& tool = toolOf(left.tabs()[0]);

        TabModel* picked = state.toolTabs().browsingTab(tool);

        if (tools < PaneModel::kMostTabs) {
            ASSERT_NE(picked, nullptr);
            EXPECT_FALSE(picked->toolTab());
            EXPECT_EQ(left.activeTab(), picked);
            EXPECT_EQ(int(left.tabs().size()), tools + 1);
        } else {
            EXPECT_EQ(picked, nullptr);
            EXPECT_EQ(int(left.tabs().size()), tools);
        }
    }
}

TEST_F(BrowsingTabTest, AToolNoPaneHoldsHasNoBrowsingTab)
{
    AppState state(clock, defaults);
    ToolTab loose(Kind::findFiles);
    const int tabs = int(state.allTabs().size());
    EXPECT_EQ(state.toolTabs().browsingTab(loose), nullptr);
    // The count shows that no folder tab was made for the loose tool either.
    EXPECT_EQ(int(state.allTabs().size()), tabs);
}

TEST_F(BrowsingTabTest, TheFontManagerKeepsTheActiveSide)
{
    AppState state(clock, defaults);
    state.setDualPane(true);
    show(*state.right().activeTab(), "One");
    state.setActiveSide(PaneSide::left);
    ASSERT_TRUE(state.toolTabs().openToolTab(Kind::findFiles));
    TabModel* toolTab = state.right().activeTab();
    state.setActiveSide(PaneSide::left);
    // While the font manager shows, the tab still comes forward in the right pane but left stays
    // active, unlike in the first test.
    state.bars().setShowFontManager(true);

    TabModel* picked = state.toolTabs().browsingTab(toolOf(toolTab));

    ASSERT_NE(picked, nullptr);
    EXPECT_EQ(state.right().activeTab(), picked);
    EXPECT_EQ(state.activeSide(), PaneSide::left);
}

} // namespace
