#include "agent/planner/AgentStep.h"

namespace tarnwick::Agent {

Step::Step(Tool tool) : tool(tool), source(tool.needsSource() ? Source::match : Source::none) {}

} // namespace tarnwick::Agent
