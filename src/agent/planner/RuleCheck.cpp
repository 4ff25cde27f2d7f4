/*
 * Runs the model's steps through a fixed table of stages, each changing the same working list in
 * place. The texts are worked out once, before the first stage, and shared unchanged by all of
 * them. The model's own steps stay untouched beside the working copy, for the comparison at the
 * end.
 */
#include "agent/planner/RuleCheck.h"

#include "agent/planner/RuleCheckMatchFilters.h"
#include "agent/planner/RuleCheckNamesAndTexts.h"
#include "agent/planner/RuleCheckNewFolders.h"
#include "agent/planner/RuleCheckPlaces.h"
#include "agent/planner/RuleCheckPlannerFixes.h"
#include "agent/planner/RuleCheckSizeBuckets.h"
#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTags.h"
#include "agent/planner/RuleCheckToolCorrections.h"
#include "agent/planner/RuleCheckTrashKeep.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

namespace RuleCheck {

// The order is part of the rules: a stage sees the steps as the earlier ones left them, and a step
// added by a later stage never passes the earlier ones. The stage for an archive of a named
// folder, for example, judges matches that the step pass has already rebuilt.
const QList<Stage>& stages()
{
    static const QList<Stage> table{
        {u"trash guard"_s, removeUnaskedTrash},
        {u"move and copy words"_s, swapMoveAndCopy},
        {u"video and download fixes"_s, fixVideoSteps},
        {u"place word for the only step with a destination"_s, placeWordForDestination},
        {u"names of new folders"_s, newFolderNames},
        {u"numbered folder ranges"_s, numberedFolderRanges},
        {u"folders in each new folder"_s, foldersInEachNewFolder},
        {u"folder-name slang"_s, folderNameSlang},
        {u"duplicates"_s, addDuplicateSearch},
        {u"upscale"_s, settleUpscaleSteps},
        {u"extract"_s, settleExtractSteps},
        {u"size limits"_s, sizeLimitsOfMatch},
        {u"older-than days"_s, olderThanDaysOfMatch},
        {u"feature fixes"_s, fixFeatureSteps},
        {u"step pass"_s, runStepPass},
        {u"tag filters"_s, tagFilters},
        {u"colour filters"_s, colourFilters},
        {u"size buckets"_s, sizeBuckets},
        {u"size clause into a folder"_s, sizeClauseIntoFolder},
        {u"move or copy after a working step"_s, moveAfterWorkingStep},
        {u"archive or disk image of a named folder"_s, archiveOfNamedFolder},
        {u"destination folder phrase"_s, destinationFolderPhrase},
        {u"trash with a keep list"_s, trashWithKeepList},
        {u"download before share"_s, downloadBeforeShare},
        {u"idle open steps"_s, dropIdleOpenSteps},
    };
    return table;
}

} // namespace RuleCheck

Plan correctedPlan(const Plan& plan, const QString& command)
{
    const RuleCheck::Texts texts = RuleCheck::workingTexts(command, plan.steps);
    QList<Step> steps = plan.steps;
    for (const RuleCheck::Stage& stage : RuleCheck::stages())
        stage.run(steps, texts);
    // Not a table entry, since a stage gets only the working steps and the texts, while this needs
    // the model's steps too. It must come last, or a later change could empty a filter again.
    RuleCheck::neverWiderThanModel(steps, plan.steps, texts);
    return Plan{steps, plan.reply};
}

} // namespace tarnwick::Agent
