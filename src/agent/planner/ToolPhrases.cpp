/*
 * Corrects a list of steps for six tools that can be recognised from the command's wording.
 * applyToolPhrases() builds a table with one row per tool, and settle() takes the rows in turn to
 * remove, keep, retype or append a step. A second pass over the resulting list then fills in
 * options and repairs where the files come from. Row order matters, since a step retyped for one
 * tool is no longer there for a later row to take.
 */
#include "agent/planner/ToolPhrases.h"

#include "agent/planner/OpenTarget.h"
#include "agent/planner/VideoRequests.h"
#include "agent/resize/ResizeRequests.h"
#include "platform/text/IcuRegex.h"

#include <algorithm>
#include <array>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

struct PhraseRow {
    Tool tool;
    bool wanted;
    QList<Tool> retypes; // the tools the model confuses this one with
};

bool isOneOf(Tool tool, std::initializer_list<Tool::Value> tools)
{
    return std::find(tools.begin(), tools.end(), tool) != tools.end();
}

bool isListing(Tool tool)
{
    return isOneOf(tool, {Tool::select, Tool::show});
}

bool isLooking(Tool tool)
{
    return isOneOf(tool, {Tool::open, Tool::compare, Tool::describe, Tool::related});
}

// A new tool that changes files has to be listed here, or append() will put a tool window beside
// it.
bool isChanging(Tool tool)
{
    return isOneOf(tool, {Tool::createFolders, Tool::move,           Tool::copy,       Tool::rename,
                          Tool::tag,           Tool::untag,          Tool::trash,      Tool::organize,
                          Tool::autoTag,       Tool::extract,        Tool::upscale,    Tool::convert,
                          Tool::compress,      Tool::archive,        Tool::share,      Tool::diskImage,
                          Tool::activateFont,  Tool::storyboard,     Tool::comment,    Tool::setField,
                          Tool::downloadVideo, Tool::splitVideo,     Tool::bestParts,  Tool::resize,
                          Tool::deactivateFont});
}

Step newStep(Tool tool, Source source)
{
    Step step(tool);
    step.source = source;
    step.match = Match{};
    return step;
}

// Ties the new step to the files of a listing step at the end of the list, or else to the
// selection. A video download reads no files, so it gets no source in either case. A tool window
// is not added when the list holds a changing step and does not end in a listing.
void append(QList<Step>& steps, Tool tool)
{
    if (!steps.isEmpty() && isListing(steps.last().tool)) {
        steps.append(newStep(tool, tool == Tool::downloadVideo ? Source::none : Source::previous));
        return;
    }
    if (tool == Tool::openTool
        && std::any_of(steps.begin(), steps.end(), [](const Step& step) { return isChanging(step.tool); }))
        return;
    steps.append(newStep(tool, tool == Tool::downloadVideo ? Source::none : Source::selection));
}

// Retypes the first step `pick` accepts, else appends a step of the tool.
template <typename Pick>
void retypeOrAppend(QList<Step>& steps, Tool tool, Pick pick)
{
    // Only the tool is replaced: the step keeps its source, match and options, which the second
    // pass in applyToolPhrases() then adjusts.
    const auto found = std::find_if(steps.begin(), steps.end(), [&](const Step& step) { return pick(step.tool); });
    if (found != steps.end())
        found->tool = tool;
    else
        append(steps, tool);
}

// A wanted tool that is already in the list is left as it is, so no second step appears. A missing
// one takes over the first step of a confusable tool, with narrower rules for the tool window.
void settle(QList<Step>& steps, const PhraseRow& row, const std::optional<OpenTarget>& target)
{
    const auto hasTool = [&](const Step& step) { return step.tool == row.tool; };
    if (!row.wanted) {
        steps.removeIf(hasTool);
        return;
    }
    if (std::any_of(steps.begin(), steps.end(), hasTool))
        return;
    const auto retypable = [&](Tool tool) { return row.retypes.contains(tool); };
    if (row.tool != Tool::openTool) {
        retypeOrAppend(steps, row.tool, retypable);
        return;
    }
    // A listing step that picks files feeds the tool window, so it stays.
    const bool keep = target && target->opensFiles()
        && std::any_of(steps.begin(), steps.end(),
                       [](const Step& step) { return isListing(step.tool) && !step.match.isEmpty(); });
    // A single step that need not stay may be any of the row's confusable tools, listings and
    // comments included. Otherwise just the looking tools are retyped: a lone show step with a
    // match, for a window that opens files, stays, and append() adds the window after it with
    // Source::previous.
    if (steps.size() == 1 && !keep)
        retypeOrAppend(steps, row.tool, retypable);
    else
        retypeOrAppend(steps, row.tool, isLooking);
}

// A window that opens files keeps a choice already made. With none it takes the selection, or
// images by match for a slideshow of "all"; an empty match counts as no choice except for a
// slideshow. Other windows drop the source and match, and the size map alone keeps `inside`.
void fillOpenTool(Step& step, OpenTarget target, bool every)
{
    step.options.format = target.rawValue();
    if (target.opensFiles()) {
        const bool unpicked = step.source == Source::none
            || (step.source == Source::match && step.match.isEmpty() && target != OpenTarget::slideshow);
        if (!unpicked)
            return;
        if (target == OpenTarget::slideshow && every) {
            step.source = Source::match;
            if (step.match.kinds.isEmpty())
                step.match.kinds = {Kind::image};
        } else {
            step.source = Source::selection;
        }
        return;
    }
    step.source = Source::none;
    step.match = Match{};
    if (target != OpenTarget::sizeMap)
        step.inside.clear();
}

// Assigns the size even when the command gave none, which clears what the step held before. A
// match with neither names nor kinds is narrowed to images, while one that has either is left
// alone.
void fillResize(Step& step, const std::optional<ResizeSpec>& size, bool every)
{
    step.options.resize = size;
    if (step.source == Source::none) {
        if (every) {
            step.source = Source::match;
            step.match.kinds = {Kind::image};
        } else {
            step.source = Source::selection;
        }
    } else if (step.source == Source::match && step.match.names.isEmpty() && step.match.kinds.isEmpty()) {
        step.match.kinds = {Kind::image};
    }
}

} // namespace

const IcuRegex& deactivateFontPattern()
{
    static const IcuRegex pattern(
        uR"((выключи|отключи|деактивир|deactivate|disable|turn\s+off|vypni|deaktivuj)\w*\s+(\S+\s+){0,3}(шрифт|fonts?|písm))"_s);
    return pattern;
}

const IcuRegex& everyPattern()
{
    static const IcuRegex pattern(uR"(\b(все|всех|всем|all|every|všechn)\w*)"_s);
    return pattern;
}

void applyToolPhrases(QList<Step>& steps, const QString& command, const std::optional<QString>& link)
{
    const std::optional<OpenTarget> target = OpenTarget::detect(command);
    // Earlier rows claim steps first. Given one describe step and a command for both a resize and
    // a window, the resize row retypes it; the window row then finds nothing to take, and append()
    // adds nothing because resize changes files.
    const std::array<PhraseRow, 6> rows{{
        {Tool::downloadVideo, asksToDownloadVideo(command, link.has_value()),
         {Tool::open, Tool::copy, Tool::move, Tool::show, Tool::select, Tool::describe, Tool::share}},
        {Tool::bestParts, bestPartsPattern().matches(command),
         {Tool::describe, Tool::storyboard, Tool::show, Tool::select, Tool::copy, Tool::organize, Tool::related}},
        {Tool::splitVideo, asksToSplitVideo(command),
         {Tool::describe, Tool::storyboard, Tool::organize, Tool::copy, Tool::convert, Tool::extract}},
        {Tool::resize, asksToResize(command),
         {Tool::compress, Tool::upscale, Tool::convert, Tool::describe, Tool::rename, Tool::copy}},
        {Tool::deactivateFont, deactivateFontPattern().matches(command),
         {Tool::activateFont, Tool::untag, Tool::open, Tool::show, Tool::select, Tool::describe}},
        {Tool::openTool, target.has_value(),
         {Tool::open, Tool::compare, Tool::describe, Tool::related, Tool::show, Tool::select, Tool::comment}},
    }};
    for (const PhraseRow& row : rows)
        settle(steps, row, target);

    const QString quality = downloadQuality(command);
    const BestPartsRequest clips = bestPartsRequest(command);
    const std::optional<ResizeSpec> size = resizeSpec(command);
    const bool every = everyPattern().matches(command);
    for (Step& step : steps) {
        switch (step.tool) {
        case Tool::downloadVideo:
            step.source = Source::none;
            step.match = Match{};
            step.options.link = link.value_or(QString());
            step.options.format = quality;
            break;
        case Tool::bestParts:
            step.options.count = clips.count;
            step.options.seconds = clips.seconds;
            break;
        case Tool::resize:
            fillResize(step, size, every);
            break;
        case Tool::openTool:
            if (target)
                fillOpenTool(step, *target, every);
            break;
        case Tool::splitVideo:
        case Tool::deactivateFont:
            break;
        default:
            // Skips the clearing below for all other tools; the six handled above reach it through
            // their breaks.
            continue;
        }
        step.match.description.clear();
        step.match.text.clear();
    }
}

} // namespace tarnwick::Agent
