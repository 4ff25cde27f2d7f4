/*
 * Decides whether a colour word in the command means a tag that files carry, a tag to give them,
 * or a colour seen in pictures. tagFilters and colourFilters go over the whole plan and overwrite
 * filters of steps that search for files; tagSteps and markWithoutColour settle a single step. The
 * carried-tag patterns serve both sides: carriedTags turns their hits into tag filters, while
 * tagColours keeps the same words out of the colour filters. The patterns spell their words in
 * lower case, so they are given lower-cased text.
 */
#include "agent/planner/RuleCheckTags.h"

#include "agent/formats/FormatTargets.h"
#include "agent/planner/FolderPhrases.h"
#include "agent/planner/NameListFilters.h"
#include "agent/planner/RuleWords.h"
#include "agent/planner/StepLists.h"
#include "agent/planner/WordMatching.h"
#include "agent/services/ColourWords.h"
#include "agent/services/FolderNames.h"
#include "agent/services/TagColourNames.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent::RuleCheck {
namespace {

// A marking verb and, after at most one other word, an instrumental
// adjective: "пометь красным", "отметь эти зелёным", "označ červeně". The
// colour there names a tag, not what the pictures show.
const IcuRegex& markWithColourPattern()
{
    static const IcuRegex pattern(
        uR"((?<![\p{L}])(помет\w*|отмет\w*|označ\w*|oznac\w*)\s+(\S+\s+)?\p{L}+(ым|им|ě)(?![\p{L}]))"_s);
    return pattern;
}

// A colour word before a tag word ("red tagged", "красной меткой") and a
// tag word or participle before one ("tagged green", "se štítkem modrá").
const QList<const IcuRegex*>& carriedTagPatterns()
{
    static const IcuRegex before(
        uR"((?<![\p{L}])(\p{L}+)[\s-]+(?:tagged|tags?|labell?ed|labels?|метк\w*|тег\w*|štítk\w*|stitk\w*)(?![\p{L}]))"_s);
    static const IcuRegex after(
        uR"((?<![\p{L}])(?:tagged|labell?ed|помечен\w*|отмечен\w*|меткой|тегом|štítkem|stitkem|označen\w*)\s+(?:as\s+)?(\p{L}+))"_s);
    // Both patterns hold the candidate word in group 1 and capture nothing else, so callers can
    // loop over them alike.
    static const QList<const IcuRegex*> patterns{&before, &after};
    return patterns;
}

bool mentionsColourWord(const QString& lower)
{
    static const QStringList words{u"цвет"_s, u"color"_s, u"colour"_s, u"barv"_s};
    return mentionsAny(words, lower);
}

// For these kinds a colour name alone is enough to filter by colour; other kinds need a word such
// as "colour" as well.
bool hasPictureKind(const QList<Kind>& kinds)
{
    return std::ranges::any_of(kinds, [](Kind kind) {
        return kind == Kind::image || kind == Kind::video || kind == Kind::psd || kind == Kind::design;
    });
}

// The colours that name tags, lower-cased as colorNames gives them: those
// of the plan's tag and check steps, and those the command marks with.
QSet<QString> tagColours(const QList<Step>& steps, const QString& lower)
{
    QSet<QString> ignore;
    // The one-argument tagSteps lists the plan's tag steps; it is not the step rule of the same
    // name below.
    for (const Step& step : tagSteps(steps))
        ignore.insert(step.tag.toLower());
    for (const Step& step : checkSteps(steps))
        if (!step.tag.isEmpty())
            ignore.insert(step.tag.toLower());
    // The whole match goes to colorNames, because the pattern captures the verb and the
    // adjective's ending but not the adjective itself.
    for (const IcuRegex::Match& marked : markWithColourPattern().allMatches(lower))
        for (const QString& colour : colorNames(marked.groups.first()))
            ignore.insert(colour);
    for (const IcuRegex* pattern : carriedTagPatterns())
        for (const IcuRegex::Match& carried : pattern->allMatches(lower))
            for (const QString& colour : colorNames(carried.groups.first()))
                ignore.insert(colour);
    return ignore;
}

} // namespace

QStringList carriedTags(const QString& lower)
{
    QStringList tags;
    for (const IcuRegex* pattern : carriedTagPatterns())
        for (const IcuRegex::Match& found : pattern->allMatches(lower)) {
            // The patterns take any word beside a tag word, so the set of tag colours sorts them
            // out: in "files tagged green" the first pattern yields "files", which is dropped, and
            // the second yields "green".
            const QString tag = finderTagName(found.groups.at(1));
            if (finderTagColors().contains(tag) && !tags.contains(tag))
                tags.append(tag);
        }
    return tags;
}

void tagFilters(QList<Step>& steps, const Texts& texts)
{
    // Quoted spans are blanked here, so a name like "red tag" in quotes sets no filter.
    const QStringList tags = carriedTags(texts.unquoted);
    if (tags.isEmpty())
        return;
    for (Step& step : steps) {
        // Steps that work on an earlier result, or need no files, have no search of their own to
        // narrow.
        if (step.source != Source::match || !step.tool.needsSource())
            continue;
        // "mark them with the red tag": the tag is what the step gives.
        if (step.tool == Tool::tag && tags.contains(finderTagName(step.tag)))
            continue;
        step.match.tags = tags;
        // Compared through finderTagName, because colour filters and tags spell the same colour
        // differently.
        step.match.colors.removeIf([&](const QString& colour) { return tags.contains(finderTagName(colour)); });
    }
}

void colourFilters(QList<Step>& steps, const Texts& texts)
{
    // Collected from the whole plan before the loop, so a colour that one step sets as a tag is
    // not taken as a picture colour by another.
    const QSet<QString> ignore = tagColours(steps, texts.lower);
    const bool colourWord = mentionsColourWord(texts.lower);
    for (Step& step : steps) {
        if (step.source != Source::match || !step.tool.needsSource())
            continue;
        const QString text = step.tool == Tool::convert ? removingTargetFormat(texts.plain) : texts.plain;
        const QStringList found = names(colorNames(removingFolderPhrases(text)), ignore);
        Match& match = step.match;
        // With no colour found, or no sign that pictures are meant, the model's own colours stay
        // untouched.
        if (found.isEmpty() || !(hasPictureKind(match.kinds) || colourWord))
            continue;
        match.colors = found;
        if (isColorPhrase(match.description))
            match.description.clear();
        // A colour filter needs pictures, so an open or plain-file search narrows to images; a
        // more specific list of kinds is kept.
        if (match.kinds.isEmpty() || match.kinds == QList<Kind>{Kind::file})
            match.kinds = {Kind::image};
    }
}

void tagSteps(Step& step, const StepPass& pass)
{
    if (step.tool != Tool::tag && step.tool != Tool::untag)
        return;
    const QStringList spoken = finderTagNames(letterWords(pass.texts.said));
    // A tag survives if its Finder name was spoken or the text loosely holds it. If the model says
    // Red for "tag them green", Red is cleared here and the next step fills in Green, so clearing
    // has to come first.
    if (!step.tag.isEmpty() && !spoken.contains(finderTagName(step.tag))
        && !VoiceCommand::looselyContains(pass.texts.lower, step.tag))
        step.tag.clear();
    if (step.tag.isEmpty())
        if (const std::optional<QString> colour = firstInSet(spoken, finderTagColors()))
            step.tag = *colour;
}

void markWithoutColour(Step& step, const StepPass& pass)
{
    // Relies on tagSteps having cleared an unspoken tag already; an invented tag still in place
    // would keep this a tag step.
    if (step.tool == Tool::tag && step.tag.isEmpty() && mentionsAny(markWords(), pass.texts.lower))
        step.tool = Tool::select;
}

} // namespace tarnwick::Agent::RuleCheck
