/*
 * Tells whether a file filter narrows anything down and whether it excludes anything.
 */
#include "agent/planner/AgentMatch.h"

namespace tarnwick::Agent {

bool Match::isEmpty() const
{
    // A new narrowing field needs its test here, or a match using only that field reads as empty.
    return names.isEmpty() && kinds.isEmpty() && description.isEmpty() && modified == Age::any
        && !olderThanDays && !emptyOnly && text.isEmpty() && version == Version::any && !sizeMin
        && !sizeMax && colors.isEmpty() && tags.isEmpty();
}

bool Match::hasExclusions() const
{
    return !excludeNames.isEmpty() || !excludeKinds.isEmpty() || excludeSelection;
}

} // namespace tarnwick::Agent
