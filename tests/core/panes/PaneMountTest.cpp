/*
 * Checks which pane sides get a slot and whether each slot is on screen. The first test passes the
 * shown sides, the tool tab sides and the font manager flag directly. The second lets PaneMount
 * work them out from a State over real panes.
 */
#include "core/panes/ListingFixture.h"
#include "core/panes/PaneModel.h"
#include "core/panes/PaneMount.h"
#include "core/panes/ToolTab.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using Slot = PaneMount::Slot;
constexpr auto left = PaneSide::left;
constexpr auto right = PaneSide::right;
constexpr auto third = PaneSide::third;
constexpr auto fourth = PaneSide::fourth;

} // namespace

TEST(PaneMountTest, MountsShownSidesAndSidesWithToolTabs)
{
    // The bool in a slot tells whether that side is on screen. A side with a tool tab keeps a slot
    // while hidden, and a side that is both shown and has a tool tab gets only one. The font
    // manager takes no slot away but turns each flag to false.
    const struct {
        const char* situation;
        QList<PaneSide> shown;
        QSet<PaneSide> toolSides;
        bool fontManager;
        QList<Slot> slots;
    } cases[] = {
        {"one pane", {right}, {}, false, {{right, true}}},
        {"two panes", {left, right}, {}, false, {{left, true}, {right, true}}},
        {"tool tab behind", {left, right}, {fourth}, false,
         {{left, true}, {right, true}, {fourth, false}}},
        {"tool tab on screen", {left}, {left}, false, {{left, true}}},
        {"font manager", {left, right}, {}, true, {{left, false}, {right, false}}},
        {"font manager and tools", {left}, {third}, true, {{left, false}, {third, false}}},
    };
    for (const auto& step : cases)
        EXPECT_EQ(PaneMount::slots(step.shown, step.toolSides, step.fontManager), step.slots)
            << step.situation;
}

TEST(PaneMountTest, ReadsTheSidesOnScreenAndTheToolTabsOfThePanes)
{
    TempFolder temp;
    const QUrl folder = QUrl::fromLocalFile(temp.path());
    PaneModel panes[] = {PaneModel(folder), PaneModel(folder), PaneModel(folder), PaneModel(folder)};
    auto* tool = new TabModel(folder);
    tool->setToolTab(std::make_shared<ToolTab>(ToolTab::Kind::convert));
    // The tool tab is added behind the pane's first tab, and setTabs makes the pane its parent.
    panes[fourth].setTabs(panes[fourth].tabs() + QList<TabModel*>{tool});

    PaneMount::State state;
    state.activeSide = right;
    state.visibleSides = {left, right, third};
    state.panes = {&panes[0], &panes[1], &panes[2], &panes[3]};
    // Without dualPane only the active side is shown, although three sides are listed as visible.
    EXPECT_EQ(PaneMount::slots(state), (QList<Slot>{{right, true}, {fourth, false}}));

    state.dualPane = true;
    EXPECT_EQ(PaneMount::slots(state),
              (QList<Slot>{{left, true}, {right, true}, {third, true}, {fourth, false}}));
    // Waits for listings still running while the panes and the temporary folder exist.
    deliverListings();
}
