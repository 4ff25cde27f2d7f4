/*
 * Runs a plan's steps in order through one PreviewRun, which carries the simulated folders, the
 * handed-on files and the marks. Each step is corrected, gets its sources, goes through its tool
 * and is closed by closeStep; only then are the run's fields moved on for the next step. The
 * stages take references into the coroutine's frame and are awaited one at a time, so no two of
 * them touch the run together.
 */
#include "agent/preview/PlanPreview.h"

#include "agent/planner/PlatformProfiles.h"
#include "agent/preview/Destinations.h"
#include "agent/preview/LinkDrop.h"
#include "agent/preview/NewFolderAnnotation.h"
#include "agent/preview/StepSources.h"
#include "agent/preview/TargetDescriptions.h"
#include "agent/preview/ToolPreviews.h"
#include "agent/services/CloudOnly.h"
#include "agent/services/PreviewTargetGuards.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

namespace tarnwick::Agent {
namespace {

// The most items the cloud-only scan of one step looks at.
constexpr int kCloudOnlyScanLimit = 2000;

// The checks every step ends with, whatever its tool did; `outputs` is what
// the tool handed on, and what is left of it is handed on. Reads the disk.
QList<QUrl> closeStep(const Step& step, Preview& preview, QList<QUrl> outputs, PreviewRun& run,
                      const Context& context)
{
    if (!preview.problem) {
        const std::optional<QUrl> folder = destination(context, step, run.simulation);
        // A refused step loses its targets and its outputs, so a following step that takes the
        // previous result receives nothing from it.
        if (std::optional<QString> refusal = folderLinkRefusal(step, folder, context.home)) {
            preview.problem = std::move(refusal);
            preview.targets.clear();
            outputs.clear();
        }
    }
    preview.destinationLink = preview.destination && isSymbolicLink(*preview.destination);
    // Links go before the outputs are stored and before the scan and the confirmation line, which
    // both read the preview as it stands then.
    outputs = droppingLinks(preview, std::move(outputs), run.listed);
    preview.outputs = outputs;
    preview.cloudOnly = CloudOnly::scan(preview, context, kCloudOnlyScanLimit, run.countedCloudOnly, run.origins);
    preview.confirm = targetDescription(preview, context);
    return outputs;
}

} // namespace

void correctProfile(Step& step, const QStringList& profiles)
{
    // An explicit profile is left alone, and an empty description has nothing to name one.
    if (step.tool != Tool::preflight || !step.against.isEmpty() || step.match.description.isEmpty())
        return;
    if (const std::optional<QString> profile = profileName(step.match.description, profiles)) {
        step.against = *profile;
        step.match.description.clear();
    }
}

QCoro::Task<QList<Preview>> previewPlan(QList<Step> steps, Context context, PictureMatcher matcher,
                                        ProgressReporter progress)
{
    PreviewRun run;
    run.simulation.here = context.current;
    run.previousOutputs = context.lastResult;
    for (const Step& planned : steps) {
        // A copy, because the correction changes it while the plan itself is passed on as it was
        // given.
        Step step = planned;
        correctProfile(step, context.tools.profiles);
        Preview preview(step);
        auto sources = resolveSources(step, steps, context, run, preview, progress);
        co_await sources;

        ToolStage stage{step, preview, run, context, matcher, progress};
        auto tool = previewTool(stage);
        const HandedOn handed = co_await tool;

        auto closing = QtConcurrent::run(&workPool(), [&] { return closeStep(step, preview, handed.outputs, run, context); });
        QList<QUrl> outputs = co_await closing;
        run.previews.append(std::move(preview));
        run.previousOutputs = std::move(outputs);
        // Set after the step has run, so a step sees the mark only for work done before it.
        run.earlierWork = run.earlierWork || step.tool.needsSource();
        run.afterCheck = handed.afterCheck;
    }
    // Runs once over the finished list, since the annotation takes all previews together.
    auto annotating = QtConcurrent::run(&workPool(), [&] { return annotateNewFolders(std::move(run.previews)); });
    co_return co_await annotating;
}

} // namespace tarnwick::Agent
