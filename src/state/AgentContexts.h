#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/voice/CommandMemory.h"

#include <QString>

namespace tarnwick {

class AppState;

namespace Agent {

// The context of a command given in the active pane, taken from the
// application state when the command is submitted: the active tab's plain
// folder (none for search results, archives and saved servers) and its
// selection in display order; the other side's tab's plain folder in
// dual-pane mode only; what `memory` kept of the last command; the state's
// time; the default tool services and languages; the cloud disks, the
// share shelf's destination and the places (favourites, then volumes, then
// the cloud disks' folders, duplicates kept); and the clipboard's video
// link, reading the clipboard once (its text is never written anywhere).
// Main thread only.
Context makeContext(const AppState& state, const CommandMemory& memory);

// Completes a context for the submitted command: the full tool services,
// with the state's share history, and the languages the command asks for
// (replyLanguages). Main thread only.
void completeForCommand(Context& context, const AppState& state, const QString& command);

} // namespace Agent
} // namespace tarnwick
