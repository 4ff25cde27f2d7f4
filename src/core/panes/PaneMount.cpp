/*
 * Reduces the application state to the sides on screen and the sides with tool tabs, then applies
 * the mounting rule to those two sets.
 */
#include "core/panes/PaneMount.h"

#include "core/panes/PaneModel.h"

#include <algorithm>

namespace tarnwick::PaneMount {

QList<Slot> slots(const State& state)
{
    const QList<PaneSide> shown = state.dualPane ? state.visibleSides : QList{state.activeSide};
    QSet<PaneSide> toolSides;
    for (const PaneSide side : PaneSide::allCases) {
        const PaneModel* pane = state.panes[side];
        // A side without a pane counts as having no tools.
        if (pane && std::any_of(pane->tabs().cbegin(), pane->tabs().cend(),
                                [](const TabModel* tab) { return tab->toolTab() != nullptr; }))
            toolSides.insert(side);
    }
    return slots(shown, toolSides, state.showFontManager);
}

QList<Slot> slots(const QList<PaneSide>& shown, const QSet<PaneSide>& toolSides,
                  bool fontManagerShown)
{
    QList<Slot> mounted;
    for (const PaneSide side : PaneSide::allCases) {
        const bool onScreen = shown.contains(side);
        const bool visible = !fontManagerShown && onScreen;
        // With left shown and tools on right, both are mounted and only left is visible; under the
        // font manager both stay mounted, hidden.
        if (toolSides.contains(side) || onScreen)
            mounted.append({side, visible});
    }
    return mounted;
}

} // namespace tarnwick::PaneMount
