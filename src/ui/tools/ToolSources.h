#pragma once

#include "core/files/FileItem.h"

#include <QList>
#include <QUrl>

namespace tarnwick {

class AppState;
class ToolTab;

// The files a tool works on, whether it runs as a sheet or in a tool tab.
//
// Contract:
// - toolSources: with a tool tab, its sources; without one, the selected
//   files of the active tab of the active pane (none selected: none).
// - toolSourceItems: with a tool tab, the items its source tab lists now
//   whose URL is among the sources, in listing order (none once that tab is
//   gone, whatever the sources hold); without one, the active tab's
//   selected items.
// Main thread.
QList<QUrl> toolSources(const AppState& app, const ToolTab* tool);
QList<FileItem> toolSourceItems(const AppState& app, const ToolTab* tool);

} // namespace tarnwick
