#include "agent/planner/RuleCheckPlaces.h"

// These rules are not written yet; each stands at its place in the rule
// check's tables and leaves the steps as they are.
namespace tarnwick::Agent::RuleCheck {

void placeWordForDestination(QList<Step>&, const Texts&) {}

void moveAfterWorkingStep(QList<Step>&, const Texts&) {}

void destinationFolderPhrase(QList<Step>&, const Texts&) {}

void downloadBeforeShare(QList<Step>&, const Texts&) {}

void insideNamedByCommand(Step&, const StepPass&) {}

void placeWithPlaceWord(Step&, const StepPass&) {}

void insideThatIsPlaceName(Step&, const StepPass&) {}

} // namespace tarnwick::Agent::RuleCheck
