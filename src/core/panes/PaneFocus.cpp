#include "core/panes/PaneFocus.h"

#include "core/panes/PaneModel.h"

namespace tarnwick {

PaneFocus::PaneFocus(bool isOn, QObject* parent) : ObservableFlag(isOn, parent) {}

PaneFocus& PaneFocus::shared()
{
    static PaneFocus* const focus = new PaneFocus(true); // outlives every view that reads it
    return *focus;
}

void updatePaneFocus(const std::array<PaneModel*, PaneSide::allCases.size()>& panes,
                     PaneSide active)
{
    // A flag written with its own value stays silent.
    for (const PaneSide side : PaneSide::allCases)
        panes[side]->focus().setIsOn(side == active);
}

} // namespace tarnwick
