#pragma once

#include "agent/planner/AgentTools.h"
#include "agent/services/EmbeddingCache.h"

#include <memory>

namespace tarnwick::Agent {

// The bundle's `embedder` and `looks` over one embedding cache, shared by
// both for the command: `embedder` answers a file's vector, `looks` the dot
// product of two files' vectors (none when either has none or their lengths
// differ). The cache's work runs on the work pool; awaited anywhere.
void addEmbeddingServices(Tools& tools, std::shared_ptr<EmbeddingCache> cache);

} // namespace tarnwick::Agent
