#pragma once

#include "core/panes/ObservableFlag.h"

namespace tarnwick {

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

} // namespace tarnwick
