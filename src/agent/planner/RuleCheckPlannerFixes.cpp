/*
 * Fits the planner's tool, intent and option passes to the stage signature, choosing which reading
 * of the command each receives.
 */
#include "agent/planner/RuleCheckPlannerFixes.h"

#include "agent/planner/IntentAdjustment.h"
#include "agent/planner/StepOptionsFill.h"
#include "agent/planner/ToolPhrases.h"

namespace tarnwick::Agent::RuleCheck {

void fixVideoSteps(QList<Step>& steps, const Texts& texts)
{
    applyToolPhrases(steps, texts.unquoted, texts.link);
}

void fixFeatureSteps(QList<Step>& steps, const Texts& texts)
{
    applyIntents(steps, texts.unquoted);
    // Runs second, so options are filled for the tools applyIntents has settled.
    fillOptions(steps, texts.lower, texts.said);
}

} // namespace tarnwick::Agent::RuleCheck
