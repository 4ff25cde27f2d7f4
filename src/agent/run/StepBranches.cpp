/*
 * Builds the table that gives each tool the coroutine for its step. The constructor fills every
 * slot with doNothing, then makeStandard lets each family overwrite its own slots through set, so
 * a tool that no family claims can still be called.
 */
#include "agent/run/StepBranches.h"

#include "agent/run/ArchiveSteps.h"
#include "agent/run/CheckSteps.h"
#include "agent/run/ChecksumSteps.h"
#include "agent/run/DiskImageSteps.h"
#include "agent/run/DescribeSteps.h"
#include "agent/run/FontSteps.h"
#include "agent/run/MediaSteps.h"
#include "agent/run/MetadataSteps.h"
#include "agent/run/NavigationSteps.h"
#include "agent/run/OrganizeSteps.h"
#include "agent/run/RelatedSteps.h"
#include "agent/run/RenameTrashSteps.h"
#include "agent/run/ShareSteps.h"
#include "agent/run/ToolWindowSteps.h"
#include "agent/run/TransferSteps.h"
#include "agent/run/VideoSteps.h"

namespace tarnwick::Agent {
namespace {

// A real coroutine rather than an empty std::function, which would throw when called.
QCoro::Task<> doNothing(RunStep&) { co_return; }

StepBranches makeStandard()
{
    // The order of the calls matters only if two families set the same tool: the later one wins.
    StepBranches table;
    // One line per family of steps, each family's rows in its own file.
    addNavigationBranches(table);
    addToolWindowBranches(table);
    addTransferBranches(table);
    addRenameTrashBranches(table);
    addArchiveBranches(table);
    addFontBranches(table);
    addDescribeBranches(table);
    addRelatedBranches(table);
    addShareBranches(table);
    addCheckBranches(table);
    addMetadataBranches(table);
    addVideoBranches(table);
    addChecksumBranches(table);
    addDiskImageBranches(table);
    addOrganizeBranches(table);
    addMediaBranches(table);
    return table;
}

} // namespace

StepBranches::StepBranches() { branches_.fill(StepBranch(doNothing)); }

const StepBranches& StepBranches::standard()
{
    // Built on the first call, once even if threads race for it, and shared from then on.
    static const StepBranches table = makeStandard();
    return table;
}

// The tool's value is the array index and isn't checked, so the values must run from 0 to below
// Tool::allCases.size().
void StepBranches::set(Tool tool, StepBranch branch) { branches_[std::size_t(Tool::Value(tool))] = std::move(branch); }

const StepBranch& StepBranches::branch(Tool tool) const { return branches_[std::size_t(Tool::Value(tool))]; }

} // namespace tarnwick::Agent
