#pragma once

#include "core/panes/PaneSide.h"
#include "ui/chrome/ToolbarIconMenu.h"

namespace tarnwick {

class AppState;

// One toolbar icon, the current view mode's, with the help "View: <mode>",
// that opens a themed menu of the six modes with the current one checked;
// choosing one calls AppState::setViewMode for this pane and side. Main
// thread.
class ViewModeMenu : public ToolbarIconMenu {
    Q_OBJECT
public:
    ViewModeMenu(AppState& app, PaneSide side, QWidget* parent = nullptr);
    ViewModeMenu(AppState& app, PaneSide side, ThemedMenu& menu, QWidget* parent = nullptr);

    // Fills the menu as a click does.
    void build(MenuModel& menu);

private:
    void refresh();

    AppState& app_;
    PaneSide side_;
};

} // namespace tarnwick
