#include "agent/planner/RuleCheckNewFolders.h"

// These rules are not written yet; each stands at its place in the rule
// check's tables and leaves the steps as they are.
namespace tarnwick::Agent::RuleCheck {

void newFolderNames(QList<Step>&, const Texts&) {}

void numberedFolderRanges(QList<Step>&, const Texts&) {}

void foldersInEachNewFolder(QList<Step>&, const Texts&) {}

void folderNameSlang(QList<Step>&, const Texts&) {}

void capitaliseNewFolders(Step&, const StepPass&) {}

} // namespace tarnwick::Agent::RuleCheck
