/*
 * Keeps trash steps away from what the user wants to keep. trashWithKeepList reads the protected
 * phrases as extensions and kinds, takes them out of each trash step's filters and adds them as
 * exclusions, rebuilding the plan as it goes. trashKeepsOnlyLatest handles "keep only the latest"
 * by turning the version filter round.
 */
#include "agent/planner/RuleCheckTrashKeep.h"

#include "agent/lexicon/FileLexicon.h"
#include "agent/planner/KindLists.h"
#include "agent/planner/NameListFilters.h"
#include "agent/services/IntentPolicy.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

bool trashes(const Step& step)
{
    return step.tool == Tool::trash;
}

// Appends each value the list does not hold yet, in the given order.
template <typename Value>
void appendMissing(QList<Value>& list, const QList<Value>& values)
{
    for (const Value& value : values) {
        if (!list.contains(value))
            list.append(value);
    }
}

} // namespace

void trashWithKeepList(QList<Step>& steps, const Texts& texts)
{
    const QStringList keptPhrases = IntentPolicy::protectedPhrases(texts.unquoted);
    if (keptPhrases.isEmpty() || std::none_of(steps.begin(), steps.end(), trashes))
        return;
    QSet<QString> keptExtensions;
    for (const QString& phrase : keptPhrases)
        keptExtensions.unite(FileLexicon::extensions(phrase));
    // Folders are left out of the protected kinds; sorting gives the exclusions a steady order.
    const QList<Kind> keptKindList = sortedByName(withoutFolders(kindsNamed(keptPhrases)));
    const QSet<Kind> keptKinds(keptKindList.begin(), keptKindList.end());
    QStringList extensionMasks;
    for (const QString& extension : keptExtensions)
        extensionMasks.append(u"*."_s + extension);
    // The set has no fixed order, so sorting makes equal commands give equal plans.
    extensionMasks.sort();

    QList<Step> remaining;
    for (Step& step : steps) {
        if (trashes(step)) {
            // Must be read before the removals: a step that was empty from the start stays and
            // gets the exclusions, but with "*.pdf" kept, a step naming just "*.pdf" runs empty
            // and is dropped. A step on an earlier result is never dropped.
            const bool wasEmpty = step.match.isEmpty();
            removeExtensionPatterns(step.match.names, keptExtensions);
            removeKinds(step.match.kinds, keptKinds);
            // A step that only ever named the kept things would, widened to
            // everything else, delete what the user never asked to delete.
            if (!wasEmpty && step.match.isEmpty() && step.source == Source::match)
                continue;
            appendMissing(step.match.excludeNames, extensionMasks);
            appendMissing(step.match.excludeKinds, keptKindList);
        }
        remaining.append(step);
    }
    steps = remaining;
}

void trashKeepsOnlyLatest(Step& step, const StepPass& pass)
{
    static const IcuRegex keepOnly(uR"(оставь\s+только|остав\w*\s+лишь|keep\s+only|only\s+keep|nech\s+jen|ponech\w*\s+jen)"_s);
    // The model may mark the version to keep; the trash step needs the others, so latest becomes
    // notLatest.
    if (trashes(step) && step.match.version == Version::latest && keepOnly.matches(pass.texts.lower))
        step.match.version = Version::notLatest;
}

} // namespace tarnwick::Agent::RuleCheck
