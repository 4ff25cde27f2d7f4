/*
 * Checks a planned list of steps against what the command's wording asks for, tool by tool. Links
 * are settled first, then a table of intents is worked through from top to bottom. A wanted tool
 * missing from the plan takes over the first step with a tool it is often confused with, or is
 * appended; an unwanted tool loses its steps. The order matters because each row works on the list
 * the rows before it left. A last pass clears the search words of steps whose tools act on files
 * as a whole.
 */
#include "agent/planner/IntentAdjustment.h"

#include "agent/planner/ToolIntents.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// One row of the table. The order inside `retyped` has no effect, since the search follows the
// order of the steps.
struct Intent {
    Tool tool;
    bool wanted;
    QList<Tool> retyped; // a wrong step with one of these becomes `tool`
};

bool hasTool(const QList<Step>& steps, Tool tool)
{
    return std::any_of(steps.begin(), steps.end(), [&](const Step& step) { return step.tool == tool; });
}

bool lastToolIs(const QList<Step>& steps, std::initializer_list<Tool::Value> tools)
{
    // The emptiness test has to come first, as last() must not be called on an empty list.
    return !steps.isEmpty() && std::find(tools.begin(), tools.end(), steps.last().tool) != tools.end();
}

// Chooses where a new step takes its files from. After a select or show it uses that step's
// result; a share after a video download takes the downloaded file, unless the command speaks of
// the selection. Otherwise it searches by its own match.
Step appendedStep(const QList<Step>& steps, Tool tool, bool selectionNamed)
{
    Step step(tool);
    if (tool == Tool::compare)
        step.source = Source::none;
    else if (steps.isEmpty())
        step.source = Source::match;
    else if (lastToolIs(steps, {Tool::select, Tool::show}))
        step.source = Source::previous;
    else if (tool == Tool::share && steps.last().tool == Tool::downloadVideo)
        step.source = selectionNamed ? Source::selection : Source::previous;
    else
        step.source = Source::match;
    return step;
}

// At most one step is retyped or added, and a plan that already has the tool stays as it is. A
// retyped step keeps its source, match and options, with compare as the exception.
void want(QList<Step>& steps, const Intent& intent, bool selectionNamed)
{
    if (hasTool(steps, intent.tool))
        return;
    const auto wrong = std::find_if(steps.begin(), steps.end(),
                                    [&](const Step& step) { return intent.retyped.contains(step.tool); });
    if (wrong == steps.end()) {
        steps.append(appendedStep(steps, intent.tool, selectionNamed));
        return;
    }
    wrong->tool = intent.tool;
    // Compare takes no files from a source or match, so what the earlier tool left there is reset.
    if (intent.tool == Tool::compare) {
        wrong->source = Source::none;
        wrong->match = Match{};
    }
}

} // namespace

void ensureLinkStep(QList<Step>& steps)
{
    for (Step& step : steps) {
        if (step.tool == Tool::share) {
            step.tool = Tool::copyLink;
            step.options.share.reset();
        }
    }
    // Tested after the loop, so a share step that was just turned into a link counts as well.
    if (hasTool(steps, Tool::copyLink))
        return;
    const auto intoOpenFolder = std::find_if(steps.begin(), steps.end(), [](const Step& step) {
        return (step.tool == Tool::copy || step.tool == Tool::describe)
            && step.place == VoiceCommand::Place::current && step.inside.isEmpty();
    });
    if (intoOpenFolder != steps.end()) {
        intoOpenFolder->tool = Tool::copyLink;
        return;
    }
    Step link(Tool::copyLink);
    // Unlike other appended steps, a link falls back to the selection, also when the plan is
    // empty.
    link.source = lastToolIs(steps, {Tool::select, Tool::show, Tool::downloadVideo}) ? Source::previous
                                                                                     : Source::selection;
    steps.append(link);
}

void applyIntents(QList<Step>& steps, const QString& command)
{
    // The digits after "sha" are required, so "share" does not ask for a checksum.
    static const IcuRegex checksum(
        uR"(контрольн\w*\s+сумм|хеш|хэш|checksum|\bhash|\bmd5|\bsha-?\s?(1|224|256|384|512)\b|kontrolní\s+součet)"_s);
    // The comparison verbs need a pane or folder within reach: "сравни эти две панели" matches,
    // "сравни эти две фотографии" does not.
    static const IcuRegex compare(
        uR"((сравни|сопостав)\w*\s+(\S+\s+){0,3}(панел|папк|директор|каталог|с\s+соседн)|чем\s+(\S+\s+)?отлича|разниц\w*\s+(между|с)\s+(\S+\s+){0,2}(панел|папк)|compare\s+(\S+\s+){0,3}(panes?|folders?|with\s+the\s+other)|what'?s\s+different|porovnej\s+(\S+\s+){0,3}(panel|složk))"_s);
    static const IcuRegex comment(uR"(коммент|примечани|\bcomment|poznámk|komentář|komentar)"_s);

    const bool storyboard = asksForStoryboard(command);
    // This has to run before the table. With a link wanted the share row is off and would delete
    // the share steps, and their source and match would be lost before they could become links.
    const bool linkOnly = asksForLinkOnly(command);
    if (linkOnly)
        ensureLinkStep(steps);
    else
        steps.removeIf([](const Step& step) { return step.tool == Tool::copyLink; });

    const bool field = mentionsField(command);
    // Row order decides who gets a doubtful step. Compress stands before convert, so a convert
    // step in a command that asks to compress is retyped and not deleted by the convert row. In
    // the same way setField takes over a comment step before the comment row, switched off by
    // `field`, can remove it.
    const QList<Intent> intents{
        {Tool::storyboard, storyboard,
         {Tool::describe, Tool::autoTag, Tool::convert, Tool::extract, Tool::upscale, Tool::organize, Tool::copy,
          Tool::createFolders}},
        {Tool::share, !linkOnly && asksToShare(command), {Tool::copy, Tool::move, Tool::describe}},
        {Tool::archive, asksForArchive(command),
         {Tool::compress, Tool::extract, Tool::move, Tool::copy, Tool::createFolders}},
        {Tool::diskImage, asksForDiskImage(command), {Tool::archive, Tool::extract, Tool::copy, Tool::createFolders}},
        {Tool::compress, asksToCompress(command), {Tool::convert, Tool::describe, Tool::rename}},
        {Tool::convert, asksToConvert(command) && !storyboard, {Tool::copy, Tool::rename, Tool::describe, Tool::move}},
        {Tool::checksum, checksum.matches(command), {Tool::describe, Tool::show, Tool::select}},
        {Tool::compare, compare.matches(command), {Tool::show, Tool::select, Tool::related}},
        {Tool::activateFont, asksToActivateFonts(command), {Tool::open, Tool::show, Tool::select, Tool::describe}},
        {Tool::setField, field, {Tool::tag, Tool::rename, Tool::describe, Tool::createFolders, Tool::comment}},
        {Tool::comment, comment.matches(command) && !field, {Tool::tag, Tool::rename, Tool::describe}},
    };
    // Asked once here, so every appended step is judged by the same answer.
    const bool selectionNamed = mentionsSelection(command);

    for (const Intent& intent : intents) {
        if (intent.wanted)
            want(steps, intent, selectionNamed);
        else
            steps.removeIf([&](const Step& step) { return step.tool == intent.tool; });
    }

    // Runs after the table so that retyped steps are included: a describe step turned into a
    // storyboard must not keep the description meant for its old tool. Names and kinds in the
    // match are left alone.
    static const QList<Tool> actOnFiles{Tool::storyboard, Tool::compare, Tool::convert,     Tool::compress,
                                        Tool::archive,    Tool::share,   Tool::copyLink,    Tool::checksum,
                                        Tool::diskImage,  Tool::activateFont, Tool::comment, Tool::setField};
    for (Step& step : steps) {
        if (actOnFiles.contains(step.tool)) {
            step.match.description.clear();
            step.match.text.clear();
        }
    }
}

} // namespace tarnwick::Agent
