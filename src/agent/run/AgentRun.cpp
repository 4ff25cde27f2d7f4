/*
 * Works through the previews in order and collects what they did in one report. Each runnable
 * preview is resolved to its input, wrapped in a RunStep and awaited through the branch for its
 * tool. Branches write back through the run's shared report, carried values and stop mark, which
 * the next turn of the loop reads. When the loop ends or is stopped, the pane is updated from the
 * journal and the number of previews passed.
 */
#include "agent/run/AgentRun.h"

#include "agent/planner/AgentSimulation.h"
#include "agent/run/RunChecks.h"
#include "agent/services/AgentFolderItems.h"
#include "platform/files/FileSystem.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString lockedFailure(const QUrl& url)
{
    return itemName(url) + u": "_s
        + pseudoMarked(localized(u"It is locked. Unlock it (sudo chattr -i), then try again."_s));
}

} // namespace

void RunStep::leaveInputs()
{
    run.report().result = inputs;
    run.carried().previous = inputs;
    run.carried().lastTool = step.tool;
}

AgentRun::AgentRun(QList<Preview> previews, std::shared_ptr<const RunPane> pane, Tools tools,
                   VisionLM::Languages languages, RunProgress progress, std::shared_ptr<const CancelFlag> cancel,
                   RunEngines engines, const StepBranches& branches)
    : previews_(std::move(previews)), pane_(std::move(pane)), tools_(std::move(tools)),
      languages_(std::move(languages)), progress_(std::move(progress)), cancel_(std::move(cancel)),
      engines_(std::move(engines)), branches_(branches)
{
}

// Attachment is tested on each call, so a pointer taken before a co_await may belong to a detached
// pane afterwards; ask again.
const RunPane* AgentRun::pane() const { return pane_ && pane_->isAttached() ? pane_.get() : nullptr; }

void AgentRun::progress(const QString& text) const
{
    if (progress_)
        progress_(text);
}

bool AgentRun::cancelled() const { return cancel_ && cancel_->isCancelled(); }

// Only this call sets the mark. If the flag is raised after a branch last asked, that step ends
// normally and the loop reports the stop before the next runnable step.
bool AgentRun::shouldStop()
{
    if (cancelled())
        stoppedInStep_ = true;
    return stoppedInStep_;
}

QCoro::Task<Report> AgentRun::run()
{
    const qsizetype count = previews_.size();
    // Counts previews from the front, passed-over ones included, so it can serve as a prefix
    // length in `finish`.
    qsizetype ran = count;
    for (qsizetype index = 0; index < count; ++index) {
        const Preview& preview = previews_[index];
        if (preview.problem)
            continue;
        // With five previews and the flag seen at index 2, the line reads "Stopped before step 3
        // of 5." and `ran` is 2.
        if (cancelled()) {
            report_.lines.append(localizedNumbers(u"Stopped before step %lld of %lld."_s, {index + 1, count}));
            ran = index;
            break;
        }
        const Step& step = preview.step;
        QList<QUrl> input = preview.targets;
        // An empty handed-on list still replaces the targets; they stay only when nothing was
        // handed on at all.
        if (step.source == Source::previous && carried_.previous)
            input = *carried_.previous;
        RunStep stepInHand{*this, preview, step, stepInput(input, step.tool)};
        for (const QUrl& locked : preview.locked)
            if (entryStatus(entryPath(locked)))
                report_.failures.append(lockedFailure(locked));
        // The branch holds a reference to `stepInHand`, which lives in this coroutine's frame and
        // so outlasts the await.
        co_await branches_.branch(step.tool)(stepInHand);
        if (stoppedInStep_) {
            report_.lines.append(localizedNumbers(u"Stopped during step %lld of %lld."_s, {index + 1, count}));
            // The interrupted step counts as run, since it may already have changed files.
            ran = index + 1;
            break;
        }
    }
    finish(ran);
    co_return report_;
}

void AgentRun::finish(qsizetype ran)
{
    if (report_.journal.isEmpty())
        return;
    const RunPane* target = pane();
    if (target)
        target->refreshAll();
    // Only the steps that ran count: a run stopped before its closing
    // `select` does not show an older step's result as if selected.
    const std::optional<Preview> last = lastRunnablePreview(previews_.mid(0, ran));
    if (last && last->step.tool == Tool::select) {
        if (target)
            target->showFiles(report_.result);
        return;
    }
    const QList<QUrl> created = createdFolders(report_.journal);
    if (!created.isEmpty() && target)
        target->selectFiles(existingFolders(created));
}

QCoro::Task<Report> run(QList<Preview> previews, std::shared_ptr<const RunPane> target, Tools tools,
                        VisionLM::Languages languages, RunProgress progress,
                        std::shared_ptr<const CancelFlag> cancel, RunEngines engines)
{
    // The run lives in this coroutine's frame, so its task must be awaited here; handing the task
    // out directly would leave it pointing at a destroyed run.
    AgentRun running(std::move(previews), std::move(target), std::move(tools), std::move(languages),
                     std::move(progress), std::move(cancel), std::move(engines));
    co_return co_await running.run();
}

} // namespace tarnwick::Agent
