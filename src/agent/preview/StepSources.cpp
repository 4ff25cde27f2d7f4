/*
 * Finds the files a step works on and writes them, or the reason there are none, into its preview.
 * resolveSources picks a route by tool, source and scope; the route fills targets, problem and
 * warning, and postFilters then narrows the targets. The disk work runs in lambdas on the work
 * pool that write to the preview and the run by reference, so nothing else may touch those objects
 * until the task finishes. Statuses read by a match stay in the run for later steps that take the
 * previous outputs.
 */
#include "agent/preview/StepSources.h"

#include "agent/lexicon/FileLexiconNames.h"
#include "agent/preview/Destinations.h"
#include "agent/preview/PathOrder.h"
#include "agent/preview/TargetFilters.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "agent/services/LinkedFolder.h"
#include "agent/services/MatchingFiles.h"
#include "agent/services/PreviewTargetGuards.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/semantic/SemanticMatch.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The URLs that exist as the plan leaves things; those a match of this
// preview listed are known to be on disk.
QList<QUrl> existing(const QList<QUrl>& urls, const Simulation& simulation, const ListedStatuses& listed = {})
{
    QList<QUrl> kept;
    for (const QUrl& url : urls) {
        if (listed.contains(url) ? simulation.existsAsListed(url) : simulation.exists(url))
            kept.append(url);
    }
    return kept;
}

// Whether the step's source is looked at: a tool that works on files always
// (but a tool window opened on nothing); of the others only create-folders,
// whose folders then go inside the items found.
bool resolvesSource(const Step& step)
{
    // openTool without a source is the exception: Source::none would otherwise end in folderMatch
    // and gather files from the open folder.
    if (step.tool.needsSource())
        return !(step.tool == Tool::openTool && step.source == Source::none);
    return step.tool == Tool::createFolders && step.source != Source::none;
}

// The exclusions and the version choice, for a tool that works on files.
void postFilters(const Step& step, const Context& context, const Simulation& simulation, Preview& preview)
{
    // create-folders gets past resolvesSource but not this test, so the folders it works inside
    // are not thinned by exclusions or versions.
    if (step.tool.needsSource() && !preview.targets.isEmpty())
        preview.targets = filteredTargets(preview.targets, step.match, context.selection, simulation);
}

// The lookup has three outcomes. One folder becomes the single target, several of the same name
// become a question, and none falls back on the selection, with a warning, if linkFolderLoose is
// set and something is selected; otherwise it is a problem.
void linkFolderTargets(const Step& step, const Context& context, const Simulation& simulation, Preview& preview)
{
    const QString& name = step.options.linkFolder;
    const LinkedFolder found = linkedFolder(name, context, simulation);
    if (const auto* folder = std::get_if<LinkedFolderFound>(&found)) {
        preview.targets = {folder->folder};
    } else if (const auto* ambiguous = std::get_if<LinkedFolderAmbiguous>(&found)) {
        preview.problem = localized(u"There are %1 folders called “%2” in the sidebar — select the one you "
                                    "mean, then ask again."_s)
                              .arg(ambiguous->folders.size())
                              .arg(name);
    } else if (step.options.linkFolderLoose && !context.selection.isEmpty()) {
        preview.targets = existing(context.selection, simulation);
        preview.warning = localized(u"No folder called “%1” here or in the sidebar — the link is for the "
                                    "selected items instead."_s)
                              .arg(name);
    } else {
        preview.problem = localized(u"There's no folder “%1” here or in the sidebar — open it or select it, "
                                    "then ask again."_s)
                              .arg(name);
    }
}

// Takes the selected items that still exist. With an empty selection, a share step with
// downloadedVideo set gets the file recentVideo() finds and a warning that names it; other steps
// stop with a problem.
void selectionTargets(const Step& step, const Context& context, const Simulation& simulation, Preview& preview)
{
    if (!context.selection.isEmpty()) {
        preview.targets = existing(context.selection, simulation);
        return;
    }
    if (step.tool != Tool::share || !step.options.downloadedVideo) {
        preview.problem = localized(u"Nothing is selected."_s);
        return;
    }
    if (const std::optional<RecentVideo> video = recentVideo(context, simulation)) {
        preview.targets = {video->url};
        preview.warning = localized(u"Nothing is selected — taking “%1”, %2."_s).arg(itemName(video->url), video->wording);
    } else {
        preview.problem = localized(u"Which file? I can't tell which video was downloaded — select it, or say its name."_s);
    }
}

void previousTargets(const PreviewRun& run, Preview& preview)
{
    // Having no outputs is a problem unless the run carries earlier work or the step waits for a
    // check; then the list may be empty at this point without stopping the step.
    if (run.previousOutputs.isEmpty() && !run.earlierWork && !preview.afterCheck) {
        preview.problem = localized(u"There are no files from the previous step."_s);
        return;
    }
    preview.targets = existing(run.previousOutputs, run.simulation, run.listed);
}

// Tells whether `inside` is the place to look for files. For the tools listed it is not, so their
// match runs in the open folder. For the rest it must not be a folder another step puts files
// into, nor the open folder itself: with “Photos” open, an `inside` of “Photos” searches here and
// not in a Photos within Photos.
bool looksInside(const Step& step, const QList<Step>& steps, const Simulation& simulation)
{
    switch (step.tool) {
    case Tool::move: case Tool::copy: case Tool::organize: case Tool::createFolders:
    case Tool::open: case Tool::related: case Tool::extract:
        return false;
    default:
        // The emptiness test comes first because two empty names compare equal in
        // anotherStepNamesInside.
        return !step.inside.isEmpty() && !anotherStepNamesInside(step, steps)
            && !isNamedBy(simulation.here, step.inside);
    }
}

// What the match's filters on contents are given: the bundle's document
// index, the progress reporter, and the search by what pictures show while
// the image-text model is installed and runs here (asked only for a match
// with a description: it reads the model's folder). Colours are measured.
ContentServices contentServices(const Match& match, const Context& context, const ProgressReporter& progress)
{
    ContentServices services;
    services.documents = context.tools.documents;
    services.progress = progress;
    if (!match.description.isEmpty() && SemanticMatch::semanticMatcher()) {
        services.pictureSearch = [](const QList<QUrl>& files, const QString& description) {
            return SemanticMatch::matchFiles(files, description, SemanticMatch::kBudget, SemanticMatch::kProbability);
        };
    }
    return services;
}

// Settles the folder first, the one `inside` names if looksInside() says so and else the open one,
// then matches the files in it. An `inside` that resolves to nothing ends in the same message as
// having no folder open.
void folderMatch(const Step& step, const QList<Step>& steps, const Context& context, PreviewRun& run,
                 Preview& preview, const ProgressReporter& progress)
{
    const Simulation& simulation = run.simulation;
    std::optional<QUrl> folder = simulation.here;
    if (looksInside(step, steps, simulation)) {
        folder = destination(context, step, simulation);
        if (folder && !simulation.isFolder(*folder)) {
            preview.problem = localized(u"There's no folder “%1” here."_s).arg(itemName(*folder));
            return;
        }
    }
    if (!folder) {
        preview.problem = localized(u"Open a folder first — there's nowhere to look."_s);
        return;
    }
    preview.targets = matchingFilesIn(*folder, step.match, simulation, context.now, preview.problem, &run.listed,
                                      contentServices(step.match, context, progress));
    if (isBroad(step.match) && !preview.targets.isEmpty() && step.tool != Tool::organize) {
        preview.warning = localized(u"All %1 in “%2”."_s)
                              .arg(counted(preview.targets.size(), u"item"_s), itemName(*folder));
    }
}

// The files of the visual index that fit the step's match: the searcher's
// answer that still exists as the plan leaves things, narrowed by the
// match's other criteria; `inside` and the subfolder flag play no part.
QCoro::Task<> indexSearch(const Step& step, const Context& context, const Simulation& simulation,
                          Preview& preview, const ProgressReporter& progress)
{
    if (!context.tools.searcher) {
        preview.problem = localized(u"The visual index isn't available."_s);
        co_return;
    }
    auto searching = context.tools.searcher(indexQuery(step.match));
    const QList<QUrl> found = co_await searching;
    auto matching = QtConcurrent::run(&workPool(), [&] {
        // The index has already answered for the description. Clearing it on a copy keeps
        // matchingFiles from testing it again and contentServices from setting up the picture
        // search, and leaves the step itself unchanged.
        Match match = step.match;
        match.description.clear();
        preview.targets = matchingFiles(existing(found, simulation), match, simulation, context.now, preview.problem,
                                        contentServices(match, context, progress));
        postFilters(step, context, simulation, preview);
    });
    co_await matching;
}

} // namespace

// Steps are compared by value, so a step does not count itself, and neither does an identical twin
// elsewhere in the plan.
bool anotherStepNamesInside(const Step& step, const QList<Step>& steps)
{
    return std::any_of(steps.begin(), steps.end(), [&](const Step& other) {
        return (other.tool == Tool::move || other.tool == Tool::copy || other.tool == Tool::createFolders)
            && other != step && other.inside.compare(step.inside, Qt::CaseInsensitive) == 0;
    });
}

bool isNamedBy(const std::optional<QUrl>& openFolder, const QString& inside)
{
    return openFolder && FileLexicon::namesMatch(inside, itemName(*openFolder));
}

// For instance, the description “red car” with the names “a” and “b” gives “red car a b”.
QString indexQuery(const Match& match)
{
    return nonEmptyStrings({match.description, match.names.join(u' ')}).join(u' ');
}

// Chooses the route in a fixed order: a named link folder overrides the step's source, then tools
// that look at no source leave without targets being set, then comes the index, and last the
// selection, the previous outputs or a folder.
QCoro::Task<> resolveSources(const Step& step, const QList<Step>& steps, const Context& context,
                             PreviewRun& run, Preview& preview, const ProgressReporter& progress)
{
    // Set before the work starts, because previousTargets reads the mark to decide whether an
    // empty list is a problem.
    if (step.source == Source::previous && run.afterCheck)
        preview.afterCheck = true;
    const Simulation& simulation = run.simulation;
    if (step.tool == Tool::copyLink && !step.options.linkFolder.isEmpty()) {
        auto finding = QtConcurrent::run(&workPool(), [&] {
            linkFolderTargets(step, context, simulation, preview);
            postFilters(step, context, simulation, preview);
        });
        co_await finding;
        co_return;
    }
    if (!resolvesSource(step))
        co_return;
    if (step.source == Source::match && step.scope == Scope::index) {
        auto searching = indexSearch(step, context, simulation, preview, progress);
        co_await searching;
        co_return;
    }
    // The references captured here stay valid because the co_await below keeps this frame
    // suspended until the pool is done.
    auto finding = QtConcurrent::run(&workPool(), [&] {
        switch (step.source) {
        case Source::selection: selectionTargets(step, context, simulation, preview); break;
        case Source::previous: previousTargets(run, preview); break;
        case Source::match:
        // Source::none gets this far for a tool that needs files, and is then treated as a match
        // over the folder.
        case Source::none: folderMatch(step, steps, context, run, preview, progress); break;
        }
        postFilters(step, context, simulation, preview);
    });
    co_await finding;
}

} // namespace tarnwick::Agent
