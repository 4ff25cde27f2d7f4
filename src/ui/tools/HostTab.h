#pragma once

namespace tarnwick {

class AppState;
class TabModel;
class ToolTab;

// The tab a tool works on: the tab it was opened from while that tab is
// still in its pane, else the active tab of the active pane (also for a
// tool shown as a sheet, `tool` null). A closed tab may not be deleted yet:
// it stops counting once its pane lets it go. Main thread.
TabModel* hostTab(AppState& app, ToolTab* tool);

} // namespace tarnwick
