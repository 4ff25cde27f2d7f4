/*
 * Answers questions about a plan's step list and removes steps from it. The queries return an
 * index or copies of the steps and leave the list alone; the removals edit the caller's list in
 * place. Both kinds rest on a few private helpers that take the condition as a predicate, so
 * searching for and removing open steps share one test.
 */
#include "agent/planner/StepLists.h"

#include "agent/lexicon/FileLexiconNames.h"

#include <algorithm>

namespace tarnwick::Agent {
namespace {

// Folder names are compared through the lexicon's namesMatch, not by plain equality. An empty
// `names` matches no step.
bool opensOneOf(const Step& step, const QStringList& names)
{
    return step.tool == Tool::open
        && std::any_of(names.cbegin(), names.cend(), [&](const QString& name) {
               return FileLexicon::namesMatch(name, step.inside);
           });
}

// Returns copies: changing a returned step does not change the plan.
template <typename Qualifies>
QList<Step> stepsWhere(const QList<Step>& steps, Qualifies qualifies)
{
    QList<Step> kept;
    std::copy_if(steps.cbegin(), steps.cend(), std::back_inserter(kept), qualifies);
    return kept;
}

template <typename Qualifies>
std::optional<qsizetype> firstIndexWhere(const QList<Step>& steps, Qualifies qualifies)
{
    const auto found = std::find_if(steps.cbegin(), steps.cend(), qualifies);
    if (found == steps.cend())
        return std::nullopt;
    return found - steps.cbegin();
}

// Later steps move up when one is removed, so an index obtained before a removal must be looked up
// again.
void removeTool(QList<Step>& steps, Tool tool)
{
    steps.removeIf([tool](const Step& step) { return step.tool == tool; });
}

} // namespace

// organize is listed here and in takesFilesFromPlace, so for that tool the two answers can both be
// true; a caller has to decide which one it asks first.
const QList<Tool>& destinationTools()
{
    static const QList<Tool> tools{
        Tool::move, Tool::copy, Tool::createFolders, Tool::organize, Tool::downloadVideo,
    };
    return tools;
}

bool takesFilesFromPlace(const Step& step)
{
    using VoiceCommand::Place;
    const bool named = step.place == Place::desktop || step.place == Place::downloads
                       || step.place == Place::documents || step.place == Place::home;
    static const QSet<Tool> inPlace{Tool::trash, Tool::select, Tool::show, Tool::rename,
                                    Tool::tag, Tool::untag, Tool::comment, Tool::organize};
    // All four conditions must hold. A trash step on matched files in Downloads qualifies; with a
    // folder in `inside`, or with another source, it does not.
    return named && step.source == Source::match && step.inside.isEmpty() && inPlace.contains(step.tool);
}

bool hasDestinationTool(const QList<Step>& steps, qsizetype index)
{
    return destinationTools().contains(steps.at(index).tool);
}

std::optional<qsizetype> lastFolderCreationIndex(const QList<Step>& steps)
{
    // The index is signed, so an empty list starts at -1 and falls through to none. createFolders
    // steps with a source are passed over.
    for (qsizetype index = steps.size() - 1; index >= 0; --index) {
        if (steps[index].tool == Tool::createFolders && steps[index].source == Source::none)
            return index;
    }
    return std::nullopt;
}

// The plan's order decides, not the set: the result is the earliest step with any of the tools.
std::optional<qsizetype> firstStep(const QList<Step>& steps, const QSet<Tool>& tools)
{
    return firstIndexWhere(steps, [&](const Step& step) { return tools.contains(step.tool); });
}

std::optional<qsizetype> firstOpenStep(const QList<Step>& steps, const QStringList& names)
{
    return firstIndexWhere(steps, [&](const Step& step) { return opensOneOf(step, names); });
}

QList<Step> matchSourceSteps(const QList<Step>& steps)
{
    return stepsWhere(steps, [](const Step& step) { return step.source == Source::match; });
}

QList<Step> tagSteps(const QList<Step>& steps)
{
    return stepsWhere(steps, [](const Step& step) {
        return step.tool == Tool::tag || step.tool == Tool::untag;
    });
}

QList<Step> checkSteps(const QList<Step>& steps)
{
    return stepsWhere(steps, [](const Step& step) {
        return step.tool == Tool::preflight || step.tool == Tool::brandCheck;
    });
}

QList<Step> folderLinkSteps(const QList<Step>& steps)
{
    // A copyLink step without a folder name is left out; fillOptions sets linkFolder to an empty
    // string when it finds no folder.
    return stepsWhere(steps, [](const Step& step) {
        return step.tool == Tool::copyLink && !step.options.linkFolder.isEmpty();
    });
}

void removeIdleOpenSteps(QList<Step>& steps)
{
    // Both conditions are needed: an open step in the current place that names a folder in
    // `inside` still leads somewhere and stays.
    steps.removeIf([](const Step& step) {
        return step.tool == Tool::open && step.place == VoiceCommand::Place::current
            && step.inside.isEmpty();
    });
}

void removeExtractSteps(QList<Step>& steps)
{
    removeTool(steps, Tool::extract);
}

void removeUpscaleSteps(QList<Step>& steps)
{
    removeTool(steps, Tool::upscale);
}

void removeTrashSteps(QList<Step>& steps)
{
    removeTool(steps, Tool::trash);
}

// Uses the same test as firstOpenStep, so that function finds nothing for the same names
// afterwards.
void removeOpenSteps(QList<Step>& steps, const QStringList& names)
{
    steps.removeIf([&](const Step& step) { return opensOneOf(step, names); });
}

} // namespace tarnwick::Agent
