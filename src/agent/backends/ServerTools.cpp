/*
 * Nulls the three server-backed services in its own by-value copy of the bundle and returns that
 * copy, changed or not.
 */
#include "agent/backends/ServerTools.h"

namespace tarnwick::Agent {

Tools toolsForServer(Tools tools, const OllamaClient::Status& status, const QString& visionModel)
{
    if (!status.running || !OllamaClient::isInstalled(visionModel, status.models)) {
        tools.seer = nullptr;
        tools.summarizer = nullptr;
        tools.explainer = nullptr;
    }
    return tools;
}

} // namespace tarnwick::Agent
