#pragma once

#include "core/panes/PaneSide.h"

#include <QWidget>

namespace tarnwick {

// An invisible widget behind a pane's content that tells the key watcher
// where that side's pane lies in the window: whatever list lies over it
// belongs to the pane. It draws nothing, takes no clicks and no focus; a
// hidden pane hides its marker. Main thread only.
class PaneMarker : public QWidget {
    Q_OBJECT
public:
    PaneMarker(PaneSide side, QWidget* parent = nullptr);

    PaneSide side() const { return side_; }
    void setMarkerHidden(bool hidden) { setVisible(!hidden); }

private:
    const PaneSide side_;
};

} // namespace tarnwick
