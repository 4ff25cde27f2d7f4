#pragma once

#include "core/panes/ObservableFlag.h"
#include "core/panes/PaneSide.h"

#include <array>

namespace tarnwick {

class PaneModel;

// Whether a pane is the active one. Each pane holds one for its life; the
// application state switches the flags of all panes when the active side
// changes, and only the panes whose state changed hear about it.
class PaneFocus : public ObservableFlag {
    Q_OBJECT
public:
    explicit PaneFocus(bool isOn = false, QObject* parent = nullptr);

    // The flag a pane view reads when no pane gave it one: always on, so such
    // a view draws itself focused. Made on first use, kept until the end.
    static PaneFocus& shared();
};

// Makes the focus flags of the panes agree with the active side: on for the
// pane of `active`, off for the others. `panes` holds the pane of each side in
// the order of PaneSide. Only flags that differ are written, so a change of
// side tells the pane that lost the focus and the one that gained it.
void updatePaneFocus(const std::array<PaneModel*, PaneSide::allCases.size()>& panes,
                     PaneSide active);

} // namespace tarnwick
