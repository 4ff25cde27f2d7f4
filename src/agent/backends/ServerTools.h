#pragma once

#include "agent/planner/AgentTools.h"
#include "llm/clients/OllamaClient.h"

#include <QString>

namespace tarnwick::Agent {

// The tool services a command may use once the local model server has said
// how it is: without the server, or without the vision model among its
// models, nothing can describe a picture, summarise a document or explain
// a check, so `seer`, `summarizer` and `explainer` go. The rest stays as
// the bundle made it: `looks` and `embedder` run the program's own image
// model, not the server's. Pure.
Tools toolsForServer(Tools tools, const OllamaClient::Status& status, const QString& visionModel);

} // namespace tarnwick::Agent
