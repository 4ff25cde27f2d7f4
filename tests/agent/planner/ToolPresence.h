#pragma once

#include "agent/planner/AgentTools.h"

#include <QList>

namespace tarnwick::test {

// Which services are present, in the record's order: seer, summarizer,
// documents, colors, looks, embedder, groupNamer, searcher, checker,
// explainer, sharer, clipper, lucidLinks, driveID, modified.
inline QList<bool> presence(const Agent::Tools& tools)
{
    return {bool(tools.seer),       bool(tools.summarizer), bool(tools.documents), bool(tools.colors),
            bool(tools.looks),      bool(tools.embedder),   bool(tools.groupNamer), bool(tools.searcher),
            bool(tools.checker),    bool(tools.explainer),  bool(tools.sharer),     bool(tools.clipper),
            bool(tools.lucidLinks), bool(tools.driveID),    bool(tools.modified)};
}

} // namespace tarnwick::test
