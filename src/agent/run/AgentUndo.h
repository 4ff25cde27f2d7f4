#pragma once

#include <QUrl>

// Where the undo of the last command the agent ran is kept.
namespace tarnwick::AgentUndo {

// "last-command.json" in the application-data folder; nothing is created.
QUrl fileURL();

} // namespace tarnwick::AgentUndo
