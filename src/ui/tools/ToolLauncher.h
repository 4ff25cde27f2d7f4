#pragma once

#include "core/panes/ToolTab.h"

class QWidget;

namespace tarnwick {

class AppState;
namespace AllTools {
struct Item;
}

// Starting the catalogue's tools from the views (the all-tools page, the
// quick buttons, the Tools menu), and whether a tool is part of the
// program yet: an entry whose tool is not built is offered disabled.
//
// Contract: main thread; nothing is remembered between calls.
namespace ToolLauncher {

// Whether a tool tab of the kind shows a view (ToolTabContent::hasBody).
bool builtKind(ToolTab::Kind kind);

// Whether the entry's sheet, tool tab or command is built: sheets by
// ToolViews::available; the duplicates, size map, studio and image editor
// by their views; Play Sequence while a sequence player is installed; the
// journal, the slideshow, the archive commands, All Tools, the assistant,
// the folder synchronisation, the font manager and the recordings always;
// the screenshot not yet.
bool built(const AllTools::Item& item, const AppState& app);

// Runs the entry on the state's active pane: the slideshow over the
// active tab's pictures (Slideshow::picturesOf) on the screen of `over`'s
// window, everything else through ToolTabs::runTool.
void run(const AllTools::Item& item, AppState& app, QWidget* over = nullptr);

} // namespace ToolLauncher

} // namespace tarnwick
