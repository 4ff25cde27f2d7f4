/*
 * Corrects the tools the model chose by looking for verbs and nouns in the command itself. The
 * stages take the whole list and may insert, remove or retarget steps, while the step rules change
 * one step and look at the plan through the pass. Most decisions come from word lists read against
 * the lower-cased text. Inserted steps take the previous step's result, except the duplicates
 * search, which looks for files itself, so their position in the list matters.
 */
#include "agent/planner/RuleCheckToolCorrections.h"

#include "agent/planner/CommandIntents.h"
#include "agent/planner/FolderPhrases.h"
#include "agent/planner/KindLists.h"
#include "agent/planner/PhraseClassifiers.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/StepLists.h"
#include "agent/planner/UpscaleIntent.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/IntentHints.h"
#include "agent/services/IntentPolicy.h"
#include "platform/store/Defaults.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

const QStringList& openWords()
{
    static const QStringList words{u"откр"_s, u"зайд"_s,     u"зайт"_s,     u"перейд"_s,  u"перейт"_s, u"покаж"_s,
                                   u"open"_s, u"go to"_s,    u"go into"_s,  u"show"_s,    u"navigate"_s,
                                   u"otevř"_s, u"otevr"_s,   u"přejd"_s,    u"prejd"_s,   u"jdi"_s,
                                   u"ukaž"_s, u"ukaz"_s};
    return words;
}

bool trashAllowed(const Texts& texts)
{
    // Quoted spans are blanked, so a delete word inside a quoted file name is no request to
    // delete. Any verdict other than allowed counts as a refusal.
    return IntentPolicy::verdict(texts.unquoted).kind == IntentPolicy::Verdict::Kind::allowed;
}

bool hasTool(const QList<Step>& steps, Tool tool)
{
    return std::any_of(steps.begin(), steps.end(), [&](const Step& step) { return step.tool == tool; });
}

// A step a rule adds: nothing filtered, nothing named, the place current.
Step insertedStep(Tool tool, Source source)
{
    Step step(tool);
    step.source = source;
    return step;
}

QString firstFolderName(const Texts& texts)
{
    // Read from the text before lower-casing, so the folder keeps its letter case; empty when the
    // command names no folder.
    const QStringList names = folderNames(texts.said);
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

void removeUnaskedTrash(QList<Step>& steps, const Texts& texts)
{
    if (!trashAllowed(texts))
        removeTrashSteps(steps);
}

void swapMoveAndCopy(QList<Step>& steps, const Texts& texts)
{
    const QList<IntentHints::Hint> negated = IntentHints::read(texts.said).negated;
    const auto isNegated = [&](Tool tool) {
        return std::any_of(negated.begin(), negated.end(), [&](const IntentHints::Hint& hint) { return hint.tool == tool; });
    };
    // A negated verb does not count: "copy, don't move" holds both words, but with the move
    // negated only toCopy is true and move steps become copies.
    const bool toCopy = mentionsAny(copyWords(), texts.lower) && !isNegated(Tool::copy);
    const bool toMove = mentionsAny(moveWords(), texts.lower) && !isNegated(Tool::move);
    // Both verbs or neither give no clear answer, so the model's choice stands.
    if (toCopy == toMove)
        return;
    for (Step& step : steps) {
        if (toCopy && step.tool == Tool::move)
            step.tool = Tool::copy;
        else if (toMove && step.tool == Tool::copy)
            step.tool = Tool::move;
    }
}

void addDuplicateSearch(QList<Step>& steps, const Texts& texts)
{
    if (!mentionsAny(duplicateWords(), texts.lower))
        return;
    if (!hasTool(steps, Tool::related)) {
        // Saved before the loop below resets the matches; the new search takes over the first
        // step's kinds.
        const QList<Kind> kinds = steps.isEmpty() ? QList<Kind>() : steps.first().match.kinds;
        for (Step& step : steps) {
            // Steps that searched by themselves now work on what the duplicates search finds, so
            // their old filters must go.
            if (step.source == Source::match) {
                step.source = Source::previous;
                step.match = Match{};
            }
        }
        Step search = insertedStep(Tool::related, Source::match);
        search.match.kinds = kinds;
        search.relation = Relation::duplicates;
        steps.insert(0, search);
    }
    // Without permission this stage leaves existing trash steps alone; dropping them is the work
    // of removeUnaskedTrash.
    if (!trashAllowed(texts))
        return;
    // Trash steps are replaced by a single one right behind the search, so it takes the duplicates
    // and nothing else. A lone trash step for images becomes a duplicates search for images, then
    // a trash step on its result. The search position is looked up only after the removal, which
    // can shift it.
    removeTrashSteps(steps);
    const auto related = std::find_if(steps.begin(), steps.end(), [](const Step& step) { return step.tool == Tool::related; });
    if (related != steps.end())
        steps.insert(std::distance(steps.begin(), related) + 1, insertedStep(Tool::trash, Source::previous));
}

void settleUpscaleSteps(QList<Step>& steps, const Texts& texts)
{
    if (!wantsUpscale(texts.lower)) {
        removeUpscaleSteps(steps);
        return;
    }
    // A describe or auto-tag step is turned into the upscale and keeps its source and filters.
    // Failing that, an upscale follows a closing select or show and takes its files. Any other
    // plan gets no upscale step.
    if (!hasTool(steps, Tool::upscale)) {
        const auto looking = std::find_if(steps.begin(), steps.end(), [](const Step& step) {
            return step.tool == Tool::describe || step.tool == Tool::autoTag;
        });
        if (looking != steps.end())
            looking->tool = Tool::upscale;
        else if (!steps.isEmpty() && (steps.last().tool == Tool::select || steps.last().tool == Tool::show))
            steps.append(insertedStep(Tool::upscale, Source::previous));
    }
    // One spec and one folder serve all upscale steps and replace what the model gave; with no
    // folder named, the model's folder is cleared too.
    const UpscaleSpec spec = upscaleSpec(texts.lower, Defaults::standard());
    const QString inside = firstFolderName(texts);
    for (Step& step : steps) {
        if (step.tool != Tool::upscale)
            continue;
        step.upscale = spec;
        step.inside = inside;
        step.match.description.clear();
    }
}

void settleExtractSteps(QList<Step>& steps, const Texts& texts)
{
    if (!mentionsAny(extractWords(), texts.lower)) {
        removeExtractSteps(steps);
        return;
    }
    // "Unzip and move to Archive" needs its move step, so moves and copies become extractions only
    // when no such verb stands.
    const bool keepVerb = mentionsAny(moveWords(), texts.lower) || mentionsAny(copyWords(), texts.lower);
    const QString inside = firstFolderName(texts);
    for (Step& step : steps) {
        if (!keepVerb && (step.tool == Tool::move || step.tool == Tool::copy))
            step.tool = Tool::extract;
        // Also reaches the steps converted just above, since this test reads the new tool.
        if (step.tool == Tool::extract)
            step.inside = inside;
    }
}

void dropIdleOpenSteps(QList<Step>& steps, const Texts& texts)
{
    const bool openWord = mentionsAny(openWords(), texts.lower);
    // Taken before anything is removed. For a command with an open word, a plan of just one open
    // step keeps it, while an open of the current folder beside a select step goes.
    const bool onlyOpens = std::all_of(steps.begin(), steps.end(), [](const Step& step) { return step.tool == Tool::open; });
    if (!onlyOpens || !openWord)
        removeIdleOpenSteps(steps);
    if (openWord)
        return;
    QStringList linkFolders;
    // A link step already names its folder, so opening that folder as well is dropped unless the
    // user asked for it.
    for (const Step& step : folderLinkSteps(steps))
        linkFolders.append(step.options.linkFolder);
    if (!linkFolders.isEmpty())
        removeOpenSteps(steps, linkFolders);
}

void showMeansSelect(Step& step, const StepPass& pass)
{
    if (step.tool == Tool::show && pass.steps.size() == 1 && asksToSelectOnly(pass.texts.lower))
        step.tool = Tool::select;
}

void describeInsteadOfListing(Step& step, const StepPass& pass)
{
    if ((step.tool == Tool::show || step.tool == Tool::select) && asksToDescribe(pass.texts.lower)
        && !hasTool(pass.steps, Tool::describe))
        step.tool = Tool::describe;
}

void organizeMeansRename(Step& step, const StepPass& pass)
{
    // Lower-case stems without anchors, so inflected forms count; the text given must be
    // lower-cased.
    static const IcuRegex renameWord(u"переимен|назови|rename|přejmenuj|prejmenuj"_s);
    if (step.tool != Tool::organize || step.newName.isEmpty())
        return;
    if (!renameWord.matches(pass.texts.lower) || grouping(pass.texts.lower))
        return;
    step.tool = Tool::rename;
    // The grouping belonged to the organize step and has no place in a rename.
    step.by.reset();
}

void relatedInsteadOfListing(Step& step, const StepPass& pass)
{
    if ((step.tool != Tool::select && step.tool != Tool::show) || pass.steps.size() != 1)
        return;
    // Only the sources relation counts without a related word; other relations found in the text
    // do not turn a listing into a search.
    if (mentionsAny(relatedWords(), pass.texts.lower) || relation(pass.texts.lower) == Relation::sources)
        step.tool = Tool::related;
}

void settleRelation(Step& step, const StepPass& pass)
{
    if (step.tool != Tool::related)
        return;
    // Needs the tool settled first, so it belongs after relatedInsteadOfListing, which sets no
    // relation. A search from addDuplicateSearch keeps its duplicates relation when the text names
    // none.
    step.relation = relation(pass.texts.lower).value_or(step.relation.value_or(Relation::all));
    step.match.description.clear();
}

void preflightOrBrandCheck(Step& step, const StepPass& pass)
{
    if (step.tool != Tool::preflight && step.tool != Tool::brandCheck)
        return;
    // The brand words alone decide, whichever of the two checks the model picked.
    step.tool = mentionsAny(brandWords(), pass.texts.lower) ? Tool::brandCheck : Tool::preflight;
    removeFolderKind(step.match.kinds);
}

} // namespace tarnwick::Agent::RuleCheck
