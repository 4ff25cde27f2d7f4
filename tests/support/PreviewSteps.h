#pragma once

#include "agent/planner/AgentStep.h"

namespace tarnwick::test {

// A step of `tool` taking its files from `source`, with whatever else `fill`
// sets on it.
inline Agent::Step stepOf(Agent::Tool tool, Agent::Source source, void (*fill)(Agent::Step&) = nullptr)
{
    Agent::Step step(tool);
    step.source = source;
    if (fill)
        fill(step);
    return step;
}

} // namespace tarnwick::test
