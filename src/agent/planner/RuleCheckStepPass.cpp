/*
 * Carries out the per-step part of the rule check. stepPass reads the command once, stepRules
 * fixes which rules run and in what order, and runStepPass takes each step through that table. The
 * rules share no state beyond the StepPass and the step they change, so what one rule passes to
 * the next lies in the step itself.
 */
#include "agent/planner/RuleCheckStepPass.h"

#include "agent/planner/PhraseClassifiers.h"
#include "agent/planner/RuleCheckMatchFilters.h"
#include "agent/planner/RuleCheckNamesAndTexts.h"
#include "agent/planner/RuleCheckNewFolders.h"
#include "agent/planner/RuleCheckPlaces.h"
#include "agent/planner/RuleCheckTags.h"
#include "agent/planner/RuleCheckToolCorrections.h"
#include "agent/planner/RuleCheckTrashKeep.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/WordMatching.h"
#include "platform/text/IcuRegex.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

// Words about versions ("последние версии", "older versions") are no time
// words, though "последн" and "old" would read as ones.
const IcuRegex& versionPhrasePattern()
{
    // The adjective is matched together with the noun, so blanking "older versions" leaves no
    // stray "older" behind to be read as a time word.
    static const IcuRegex pattern(
        uR"((последн|свеж|актуальн|стар|предыдущ|прошл|перв)\w*\s+верси\w*|верси\w*\s+кроме\s+последн\w*|(latest|newest|most recent|older|old|previous|first|oldest)\s+versions?|(nejnovější|poslední|starší|staré|první)\s+verz\w*)"_s);
    return pattern;
}

} // namespace

// The result keeps references to `texts` and `steps`, so both must outlive it.
StepPass stepPass(const Texts& texts, const QList<Step>& steps)
{
    const std::optional<Version> version = versionFilter(texts.lower);
    // Phrases are blanked only when a version was found. "older versions from yesterday" then
    // leaves "from yesterday" for the time-word test.
    const QString dateText = version ? versionPhrasePattern().blankingMatches(texts.lower) : texts.lower;
    // The values are matched to the fields by position, so a field added to StepPass needs its
    // value at the same spot here.
    return StepPass{texts,
                    steps,
                    exclusionClause(texts.lower),
                    version,
                    mentionsAny(exceptWords(), texts.lower),
                    dateText,
                    mentionsAny(timeWords(), dateText)};
}

const QList<StepRule>& stepRules()
{
    // Position in the list sets the order; the letters are only labels, and some repeat. The order
    // matters: capitaliseNewFolders may clear `inside` before insideNamedByCommand checks it, and
    // placeWithPlaceWord may reset a place that possessedPlace then fills. insideThatIsPlaceName
    // comes after both because it compares `inside` with the settled place.
    static const QList<StepRule> table{
        {u"a: modified date only with a time word"_s, modifiedWithTimeWord},
        {u"b: exclusions only with an except word"_s, exclusionsWithExceptWord},
        {u"c: version only with a version word"_s, versionWithVersionWord},
        {u"d: except clause and version word"_s, exceptClauseAndVersion},
        {u"e: new-folder names capitalised"_s, capitaliseNewFolders},
        {u"f: inside only as the command names it"_s, insideNamedByCommand},
        {u"g: place only with a place word"_s, placeWithPlaceWord},
        {u"g: a possessed place"_s, possessedPlace},
        {u"h: inside that only names the place"_s, insideThatIsPlaceName},
        {u"i: subfolders only with a subfolder word"_s, subfoldersWithSubfolderWord},
        {u"j: match from the command's words"_s, matchFromWords},
        {u"k: source"_s, sourceFromWords},
        {u"l: tag and untag steps"_s, tagSteps},
        {u"l: mark without colour"_s, markWithoutColour},
        {u"l: show that means select"_s, showMeansSelect},
        {u"m: describe instead of show or select"_s, describeInsteadOfListing},
        {u"n: organize that means rename"_s, organizeMeansRename},
        {u"n: trash that keeps only the latest"_s, trashKeepsOnlyLatest},
        {u"n: rename with {name}"_s, renameWithName},
        {u"o: related instead of a lone select or show"_s, relatedInsteadOfListing},
        {u"p: organize grouping"_s, organizeGrouping},
        {u"q: relation of a related step"_s, settleRelation},
        {u"r: index scope only with an index word"_s, scopeWithIndexWord},
        {u"s: preflight or brand check"_s, preflightOrBrandCheck},
        {u"t: description, text, names and against"_s, descriptionAndTextCleanup},
        {u"u: included also excluded"_s, includedAlsoExcluded},
    };
    return table;
}

void runStepPass(QList<Step>& steps, const Texts& texts)
{
    // Built once, before the loop. Its `steps` refers to the list being edited, so rules that look
    // at other steps see earlier ones corrected and later ones still untouched. The readings of
    // the command stay the same throughout.
    const StepPass pass = stepPass(texts, steps);
    for (qsizetype index = 0; index < steps.size(); ++index) {
        Step step = steps.at(index);
        for (const StepRule& rule : stepRules())
            rule.run(step, pass);
        steps[index] = step;
    }
}

} // namespace tarnwick::Agent::RuleCheck
