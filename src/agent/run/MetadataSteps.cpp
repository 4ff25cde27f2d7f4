/*
 * Enters the tag, untag, auto-tag, comment and set-field coroutines in the branch table, each
 * under its own tool.
 */
#include "agent/run/MetadataSteps.h"

#include "agent/run/StepBranches.h"

namespace tarnwick::Agent {

void addMetadataBranches(StepBranches& table)
{
    table.set(Tool::tag, tagStep);
    table.set(Tool::untag, untagStep);
    table.set(Tool::autoTag, autoTagStep);
    table.set(Tool::comment, commentStep);
    table.set(Tool::setField, setFieldStep);
}

} // namespace tarnwick::Agent
