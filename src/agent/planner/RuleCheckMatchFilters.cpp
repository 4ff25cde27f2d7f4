/*
 * Corrects which files a step acts on by holding the model's filter against the words of the
 * command. The stages that set sizes and days go over the whole list, while the step-pass rules
 * take one step and the shared `StepPass`. Most rules work in one direction: they remove a filter
 * the command has no word for, and the exclusion and version rule then puts in what was read from
 * the command. The last check compares the result with the model's steps and gives back names and
 * kinds that were lost.
 */
#include "agent/planner/RuleCheckMatchFilters.h"

#include "agent/formats/FormatTargets.h"
#include "agent/lexicon/FileLexicon.h"
#include "agent/lexicon/QuotedNames.h"
#include "agent/planner/ExtensionReconciliation.h"
#include "agent/planner/FolderPhrases.h"
#include "agent/planner/KindLists.h"
#include "agent/planner/MatchNameCleaning.h"
#include "agent/planner/NameListFilters.h"
#include "agent/planner/OlderThan.h"
#include "agent/planner/OptionExtractors.h"
#include "agent/planner/PhraseClassifiers.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/SizeClauses.h"
#include "agent/planner/StepLists.h"
#include "agent/planner/ToolIntents.h"
#include "agent/planner/WordMatching.h"
#include "agent/planner/WordRoles.h"
#include "agent/services/PreviewTargetGuards.h"
#include "agent/services/PronounRules.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

bool filtersFiles(const Step& step)
{
    return step.tool.needsSource() && step.source == Source::match;
}

// The words of the command after its except word: what the user left out.
QString exceptTail(const QString& lower)
{
    const std::optional<QString> word = firstMentioned(exceptWords(), lower);
    if (!word)
        return {};
    // Cuts after the last occurrence of the word found, so when that word is said twice only the
    // last clause counts.
    return lower.mid(lower.lastIndexOf(*word) + word->size());
}

// Whether the command points at particular items ("эти", "selected"):
// words before the except clause, where "за эту неделю" says when, not which,
// and a folder named as a place says where.
bool pointsAtItems(const QString& lower)
{
    static const IcuRegex timeWithThis(
        uR"((за|на|в|до)\s+(эт\w+|прошл\w+|последн\w+)\s+(недел\w*|месяц\w*|год\w*|дн\w*)|\bthis\s+(week|month|year|morning)|\b(tento|tohoto|této)\s+(týd\w*|měsíc\w*|rok\w*))"_s);
    const QString before = textBefore(lower, firstMentioned(exceptWords(), lower)).value_or(lower);
    return mentionsAny(selectionWords(), removingFolderPhrases(timeWithThis.blankingMatches(before)));
}

} // namespace

// The field value goes first, so that neither its words nor its numbers can look like a
// compression or a size. Then "compress to 20 mb" loses "to 20 mb", which is the wanted result and
// not a filter for files of that size. The quoted spans go last.
QString sizeText(const Texts& texts)
{
    static const IcuRegex compressionTarget(uR"((до|to|under)\s*\d+([.,]\d+)?\s*(мб|mb|кб|kb|гб|gb))"_s);
    QString text = texts.lower;
    if (mentionsField(texts.lower)) {
        if (const std::optional<FieldValue> field = fieldAssignment(texts.said)) {
            const QString value = field->value.toLower();
            // An empty value is kept out because searching for it would succeed and put a blank
            // into the text. Only the last occurrence is replaced; an equal text earlier in the
            // command can still give a limit.
            const qsizetype at = value.isEmpty() ? -1 : text.lastIndexOf(value);
            if (at >= 0)
                text.replace(at, value.size(), u" "_s);
        }
    }
    if (asksToCompress(text))
        text = compressionTarget.blankingMatches(text);
    return quotedNamePattern().blankingMatches(text);
}

void sizeLimitsOfMatch(QList<Step>& steps, const Texts& texts)
{
    const std::optional<SizeLimits> limits = sizeLimits(sizeText(texts));
    if (!limits)
        return;
    for (Step& step : steps) {
        if (!filtersFiles(step))
            continue;
        // Both ends are overwritten, so nothing of the model's own size range stays beside the one
        // the command gives.
        step.match.sizeMin = limits->min;
        step.match.sizeMax = limits->max;
    }
}

void olderThanDaysOfMatch(QList<Step>& steps, const Texts& texts)
{
    const std::optional<qint64> days = olderThanDays(texts.unquoted);
    if (!days)
        return;
    // A count of days beyond an int is no date anyone keeps files for.
    const int kept = int(std::min<qint64>(*days, std::numeric_limits<int>::max()));
    for (Step& step : steps) {
        if (!filtersFiles(step))
            continue;
        step.match.olderThanDays = kept;
        // The day count takes the place of the coarser age. With "older than 30 days", an age left
        // by the model would be a second date filter on the same files.
        step.match.modified = Age::any;
    }
}

void modifiedWithTimeWord(Step& step, const StepPass& pass)
{
    if (!pass.timeWord)
        step.match.modified = Age::any;
}

void exclusionsWithExceptWord(Step& step, const StepPass& pass)
{
    // With an except word the model's exclusions stay for now; `exceptClauseAndVersion` checks
    // them against the clause.
    if (pass.exceptWord)
        return;
    step.match.excludeNames.clear();
    step.match.excludeKinds.clear();
    step.match.excludeSelection = false;
}

void versionWithVersionWord(Step& step, const StepPass& pass)
{
    // A version word leaves the model's value standing here, and `exceptClauseAndVersion`
    // overwrites it with the word's own version.
    if (!pass.version)
        step.match.version = Version::any;
}

// Works in two passes: the model's exclusions are first checked against the words after the except
// word, then those read from the clause are added where they are missing. Unlike the size and day
// stages it also covers steps on the selection, since items can be left out of a selection too.
void exceptClauseAndVersion(Step& step, const StepPass& pass)
{
    if (!step.tool.needsSource() || step.source == Source::previous)
        return;
    Match& match = step.match;
    const std::optional<Exclusion>& clause = pass.exclusion;
    if (pass.exceptWord) {
        const QString tail = exceptTail(pass.texts.lower);
        match.excludeNames = namesSaid(match.excludeNames, tail, FileLexicon::extensions(tail));
        // The model's kinds go or stay as a whole. If it excluded pdf and the clause names image,
        // both end up excluded; if the clause names no kind, pdf goes.
        if (!clause || clause->kinds.isEmpty())
            match.excludeKinds.clear();
        if (!clause || !clause->selection)
            match.excludeSelection = false;
    }
    if (clause) {
        for (const QString& name : clause->names)
            if (!containsIgnoringCase(match.excludeNames, name))
                match.excludeNames.append(name);
        for (Kind kind : clause->kinds)
            if (!match.excludeKinds.contains(kind))
                match.excludeKinds.append(kind);
        if (clause->selection)
            match.excludeSelection = true;
    }
    // Applies with or without an except word.
    if (pass.version)
        match.version = *pass.version;
}

void subfoldersWithSubfolderWord(Step& step, const StepPass& pass)
{
    // Can only switch subfolders off; a subfolder word alone does not switch them on.
    if (step.match.subfolders && !mentionsAny(subfolderWords(), pass.texts.lower))
        step.match.subfolders = false;
}

// Works on a copy of the match and stores it at the end. The test for keeping the selection has to
// agree with the one in `sourceFromWords`; if they differed, a step could keep the selection with
// a rebuilt filter, or become a match that was never cleaned.
void matchFromWords(Step& step, const StepPass& pass)
{
    const Texts& texts = pass.texts;
    Match match = step.match;
    // A step that keeps the selection (a pointing word, or nothing to filter
    // by and no all word, as the source rule below decides) acts on the
    // selected items, and "файлы" there describes them: a kind read from it
    // would turn the step into a filter of the whole folder.
    const bool keepsSelection = step.source == Source::selection
        && (pointsAtItems(texts.lower) || (match.isEmpty() && !mentionsAll(texts.lower)));
    if (!keepsSelection) {
        // In a conversion the target format says what the files become, so it is taken out before
        // kinds and extensions are read: "convert to png" must not look for png files.
        const QString text = step.tool == Tool::convert ? removingTargetFormat(texts.plain) : texts.plain;
        match = fixingFolderKinds(cleaningNames(match, text), texts.lower);
        match = reconcilingExtensions(match, removingFolderPhrases(withoutMisreadKindWords(text, texts.said)),
                                      matchSourceSteps(pass.steps).size() == 1);
        // The extensions handed over come from the text without the target, so they are the ones
        // the command says elsewhere.
        if (step.tool == Tool::convert)
            if (const std::optional<QString> format = targetFormat(texts.lower))
                removeTargetFormatPatterns(match.names, *format, FileLexicon::extensions(text));
        // Reads the same text as the size stage, so unit words leave the names only when the
        // command really gives a size limit.
        if (sizeLimits(sizeText(texts)))
            removeSizeUnitPatterns(match.names, FileLexicon::extensions(texts.plain));
    }
    // Stands outside the branch above, so a step that keeps the selection gets the empty filter as
    // well.
    if (mentionsEmpty(texts.lower)) {
        match.emptyOnly = true;
        if (!mentionsAny(inNameWords(), texts.lower))
            removeEmptyWords(match.names);
    }
    step.match = match;
}

// The two changes cannot undo each other, as the first needs a command without a pointing word and
// the second one with it. A selection step whose match names pdf becomes a match without a
// pointing word; with "selected" in the command it stays as it is.
void sourceFromWords(Step& step, const StepPass& pass)
{
    const QString& lower = pass.texts.lower;
    const bool thisWord = pointsAtItems(lower);
    // Without a pointing word the selection stands for the files the match
    // names; a step that names none still means the selected items, unless
    // the command says "all".
    if (step.source == Source::selection && !thisWord && !(step.match.isEmpty() && !mentionsAll(lower)))
        step.source = Source::match;
    // A text or description asks for a search, which a selection cannot express, so such a step
    // stays a match.
    if (thisWord && step.source == Source::match && step.tool.needsSource() && step.match.text.isEmpty()
        && step.match.description.isEmpty() && !mentionsAny(looseWords(), lower)) {
        step.source = Source::selection;
        // The pointed-at items are the target themselves; a leftover filter would cut some of them
        // out.
        step.match = Match();
    }
}

void scopeWithIndexWord(Step& step, const StepPass& pass)
{
    if (step.scope == Scope::index && !mentionsAny(indexWords(), pass.texts.lower))
        step.scope = Scope::folder;
}

void includedAlsoExcluded(Step& step, const StepPass&)
{
    if (!step.match.hasExclusions())
        return;
    QSet<QString> excluded;
    for (const QString& name : std::as_const(step.match.excludeNames))
        excluded.insert(name.toLower());
    // The names to remove are lower-cased above, so an exclusion written in other capitals still
    // counts.
    removeNames(step.match.names, excluded);
    removeExcludedKinds(step.match.kinds, step);
}

// Pairs by tool and order: with model steps move, copy, move, the second corrected move pairs with
// the third model step. A step without a partner, such as one added by a stage, is left alone.
void neverWiderThanModel(QList<Step>& steps, const QList<Step>& model, const Texts& texts)
{
    if (mentionsAll(texts.lower))
        return;
    QList<bool> used(model.size(), false);
    for (Step& step : steps) {
        qsizetype paired = -1;
        for (qsizetype index = 0; index < model.size() && paired < 0; ++index)
            if (!used[index] && model[index].tool == step.tool)
                paired = index;
        if (paired < 0)
            continue;
        // Marked before the checks below, so a step that needs no repair still uses up its partner
        // and later pairs do not shift.
        used[paired] = true;
        const Step& asked = model[paired];
        if (step.source != Source::match || !step.tool.needsSource() || !isBroad(step.match))
            continue;
        // Judges the model by names and kinds alone; a step it narrowed only by a description or a
        // size gets nothing back.
        Match named;
        named.names = asked.match.names;
        named.kinds = asked.match.kinds;
        if (asked.source != Source::match || isBroad(named))
            continue;
        // Only these two lists are replaced, so exclusions and other settings of the corrected
        // match stay.
        step.match.names = named.names;
        step.match.kinds = named.kinds;
    }
}

} // namespace tarnwick::Agent::RuleCheck
