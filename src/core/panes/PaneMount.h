#pragma once

#include "core/panes/PaneSide.h"

#include <QList>
#include <QSet>

#include <array>

namespace tarnwick {

class PaneModel;

// Which pane views the main window keeps mounted, and which of those are on
// screen: panes that are shown, and hidden panes that hold tool tabs whose
// work must not be torn down.
namespace PaneMount {

struct Slot {
    PaneSide side;
    bool visible; // false: the pane view stays alive but hidden

    bool operator==(const Slot&) const = default;
};

// What the rule reads of the application state.
struct State {
    bool dualPane = false;
    PaneSide activeSide = PaneSide::left;
    QList<PaneSide> visibleSides;  // the sides on screen in dual-pane mode
    bool showFontManager = false;  // the font manager covers the panes
    std::array<const PaneModel*, 4> panes{}; // by side, in side order
};

// The slots to mount, in side order. The sides on screen are the visible
// sides in dual-pane mode, else the active side alone; a side's pane holds
// tool tabs when any of its tabs hosts a tool.
QList<Slot> slots(const State& state);

// The rule itself: a side with tool tabs is always mounted, visible when on
// screen and the font manager is not shown; a side on screen is mounted,
// hidden under the font manager; any other side is not mounted.
QList<Slot> slots(const QList<PaneSide>& shown, const QSet<PaneSide>& toolSides,
                  bool fontManagerShown);

} // namespace PaneMount

} // namespace tarnwick
