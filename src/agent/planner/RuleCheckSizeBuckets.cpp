/*
 * Turns size wording in the command into steps that sort or place files. When the size clauses
 * form buckets, sizeBuckets replaces the whole plan with one organize step; otherwise
 * sizeClauseIntoFolder can send the files to a single folder. Both ask sizeClausesFormBuckets and
 * act on opposite answers, so a command is handled by at most one of them.
 */
#include "agent/planner/RuleCheckSizeBuckets.h"

#include "agent/planner/FolderPhrases.h"
#include "agent/planner/OptionExtractors.h"
#include "agent/planner/PhraseClassifiers.h"
#include "agent/planner/RuleCheckMatchFilters.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/SizeWording.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/FolderNames.h"

#include <algorithm>

namespace tarnwick::Agent::RuleCheck {
namespace {

// The names the user gave the buckets: quoted ones, else folder phrases,
// whichever gives one per range; none otherwise, and the buckets are named
// by their bounds.
QStringList bucketNames(const QString& said, qsizetype count)
{
    for (const QStringList& names : {quotedTexts(said), folderNames(said)}) {
        // The count must match exactly: for three ranges, two quoted names are passed over and
        // three folder phrases are used.
        if (names.size() == count)
            return names;
    }
    return {};
}

} // namespace

void sizeBuckets(QList<Step>& steps, const Texts& texts)
{
    const QList<SizeClause> clauses = sizeClauses(sizeText(texts));
    if (!sizeClausesFormBuckets(clauses))
        return;
    // The first step that needs a source lends its source and match, so the files it chose are the
    // ones sorted. It is copied, since the list is overwritten below.
    const auto first = std::find_if(steps.begin(), steps.end(), [](const Step& step) { return step.tool.needsSource(); });
    Step base = first != steps.end() ? *first : Step(Tool::organize);
    if (first == steps.end())
        base.source = Source::match;
    base.tool = Tool::organize;
    base.by = Grouping::fileSize;
    base.inside.clear();
    // The buckets now hold the bounds; limits left in the match would narrow the files before they
    // are sorted.
    base.match.sizeMin.reset();
    base.match.sizeMax.reset();
    base.options.buckets = Agent::sizeBuckets(clauses, bucketNames(texts.said, clauses.size()));
    steps = {base};
}

void sizeClauseIntoFolder(QList<Step>& steps, const Texts& texts)
{
    const QString text = sizeText(texts);
    const std::optional<SizeLimits> limits = sizeLimits(text);
    if (!limits || sizeClausesFormBuckets(sizeClauses(text)) || grouping(texts.lower)
        || !mentionsIntoFolder(texts.lower))
        return;
    // The folder's name reaches the run as `inside`, so it is cleaned like
    // any folder name the command gives.
    const std::optional<QString> named =
        VoiceCommand::safeFolderName(folderNames(texts.said).value(0));
    // Without a usable folder name, the folder is named after the size limits.
    const QString destination = named.value_or(sizeBucketName(limits->min, limits->max));
    // "скопируй и перенеси" still leaves nothing behind.
    const Tool tool = mentionsAny(copyWords(), texts.lower) && !mentionsAny(moveWords(), texts.lower)
                          ? Tool::copy
                          : Tool::move;
    const auto movesOrCopies = [](const Step& step) { return step.tool == Tool::move || step.tool == Tool::copy; };

    for (Step& step : steps) {
        if (step.tool != Tool::organize)
            continue;
        // The files go to one folder, so an organize step becomes a plain move or copy and loses
        // its grouping.
        step.tool = tool;
        step.by.reset();
        step.inside = destination;
    }
    // A plan that ends by selecting or showing files has found them but not placed them, so the
    // new step takes over its result.
    if (std::none_of(steps.begin(), steps.end(), movesOrCopies) && !steps.isEmpty()
        && (steps.last().tool == Tool::select || steps.last().tool == Tool::show)) {
        Step moved(tool);
        moved.source = Source::previous;
        moved.inside = destination;
        steps.append(moved);
    }
    for (Step& step : steps) {
        // Covers moves and copies that were in the plan already; one with its own folder or place
        // keeps it.
        if (movesOrCopies(step) && step.inside.isEmpty() && step.place == VoiceCommand::Place::current)
            step.inside = destination;
    }
}

} // namespace tarnwick::Agent::RuleCheck
