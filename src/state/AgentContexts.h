#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/services/AgentShare.h"
#include "agent/voice/CommandMemory.h"
#include "core/panes/PaneSide.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tarnwick {

class AppState;
class TabModel;

namespace Agent {

// What the planner is told of the folder a command is given in, beside the
// context: the tab's title, the names of its items in list order (a folder
// that is no package ends in "/"), the names of the selected items and, only
// while two panes show, the other pane's tab title.
struct FolderSummary {
    QString title;
    QStringList names;
    QStringList selected;
    std::optional<QString> other;

    friend bool operator==(const FolderSummary&, const FolderSummary&) = default;
};

// The context of a command given in the pane of `side`, taken from the
// application state when the command is submitted: that side's tab's plain
// folder (none for search results, archives and saved servers) and its
// selection in display order; the other side's tab's plain folder in
// dual-pane mode only; what `memory` kept of the last command; the state's
// time; the default tool services and languages; the cloud disks, the
// share shelf's destination and the places (favourites, then volumes, then
// the cloud disks' folders, duplicates kept); and the clipboard's video
// link, reading the clipboard once (its text is never written anywhere).
// Main thread only.
Context makeContext(const AppState& state, PaneSide side, const CommandMemory& memory);

// The summary of the active tab of `side`. Main thread only.
FolderSummary folderSummary(const AppState& state, PaneSide side);

// A virtual listing's title, else the last component of the tab's folder.
QString tabTitle(const TabModel& tab);

// Completes a context for the submitted command: the command's tool
// services (`bundle`, Tools::make's, built off the main thread) with the
// state's share history and its share shelf as the sharer, and the
// languages the command asks for (replyLanguages). Main thread only.
void completeForCommand(Context& context, AppState& state, const QString& command, Tools bundle);

// The share shelf of `state` as the share service sees it, holding the
// state weakly: none once it is gone. Main thread only.
ShelfLookup shelfOf(AppState& state);

} // namespace Agent
} // namespace tarnwick
