#pragma once

#include <QUrl>

namespace tarnwick {

class PaneModel;

// Shows an item where it lies: closes any tool the pane shows in place of
// its list, takes the pane's active tab to the item's folder (with
// history) and selects the item once that listing has loaded. A folder is
// shown in its parent, selected, not opened. Main thread.
void showInPane(PaneModel& pane, const QUrl& item);

} // namespace tarnwick
