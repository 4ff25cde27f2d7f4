#include "agent/planner/AgentContext.h"

#include "remote/cloud/CloudPlaceholders.h"

#include <memory>

namespace tarnwick::Agent {

Context::Context(QUrl homeFolder) : home(std::move(homeFolder))
{
    dataless = [placeholders = CloudSync::CloudPlaceholders::system()](const QUrl& file) {
        return placeholders->isDataless(file);
    };
}

} // namespace tarnwick::Agent
