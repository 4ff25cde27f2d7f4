#include "agent/run/AgentUndo.h"

#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"

namespace tarnwick::AgentUndo {

QUrl fileURL() { return tarnwick::fileURL(AppFolders::applicationDataPath() + QStringLiteral("/last-command.json")); }

} // namespace tarnwick::AgentUndo
