#pragma once

#include "agent/planner/RuleCheckStepPass.h"
#include "agent/planner/RuleCheckTexts.h"

// Rules of the rule check: the filter of a step and its source: dates, sizes, exclusions, versions,
// subfolders, the index scope and the match rebuilt from the command's words.
namespace tarnwick::Agent::RuleCheck {

// The lower-cased command without what only looks like a size filter: the
// value written into a field and the target size of a compression, and
// with its quoted spans blanked. Size limits are read from it.
QString sizeText(const Texts& texts);

// Stages.
// Size limits of the match.
void sizeLimitsOfMatch(QList<Step>& steps, const Texts& texts);
// Older-than days of the match.
void olderThanDaysOfMatch(QList<Step>& steps, const Texts& texts);

// After every stage: a step the model narrowed by names or kinds that the
// corrections left filtering nothing gets the model's names and kinds back, unless the command says "all": a correction may
// narrow what a step acts on, never widen it to the whole folder. Steps
// pair with the model's steps of the same tool in order.
void neverWiderThanModel(QList<Step>& steps, const QList<Step>& model, const Texts& texts);

// Rules of the step pass.
// The modified date stays only with a time word.
void modifiedWithTimeWord(Step& step, const StepPass& pass);
// Exclusions are cleared without an except word.
void exclusionsWithExceptWord(Step& step, const StepPass& pass);
// The version is cleared without a version word.
void versionWithVersionWord(Step& step, const StepPass& pass);
// Exclusions read from the except clause; the version word applied.
void exceptClauseAndVersion(Step& step, const StepPass& pass);
// Subfolders stay only with a subfolder word.
void subfoldersWithSubfolderWord(Step& step, const StepPass& pass);
// The match rebuilt from the words of the command; the empty-folder filter.
void matchFromWords(Step& step, const StepPass& pass);
// The source: the selection or a match.
void sourceFromWords(Step& step, const StepPass& pass);
// The index scope stays only with an index word.
void scopeWithIndexWord(Step& step, const StepPass& pass);
// Included names and kinds that are also excluded go.
void includedAlsoExcluded(Step& step, const StepPass& pass);

} // namespace tarnwick::Agent::RuleCheck
