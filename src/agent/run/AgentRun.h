#pragma once

#include "agent/planner/AgentTools.h"
#include "agent/preview/AgentPreview.h"
#include "agent/run/AgentReport.h"
#include "agent/run/RunEngines.h"
#include "agent/run/RunPane.h"
#include "agent/run/StepBranches.h"
#include "core/jobs/CancelFlag.h"
#include "search/visual/VisionLanguages.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick::Agent {

// Receives the running text of the command card (the session's progress).
using RunProgress = std::function<void(const QString&)>;

// What the run carries from one step to the next. Each branch says what its
// step leaves here; a skipped step and an `ask` step leave it all alone.
struct Carried {
    // What a later step whose source is `previous` takes; none until a step
    // hands something on (an empty list is something).
    std::optional<QList<QUrl>> previous;
    std::optional<Tool> lastTool;
    // The folders the latest create_folders step without a source made.
    QList<QUrl> lastCreatedFolders;
};

class AgentRun;

// One step as its branch receives it.
struct RunStep {
    AgentRun& run;
    const Preview& preview;
    const Step& step;
    QList<QUrl> inputs; // resolved, re-checked on disk, links dropped where the tool wants

    // What a step that acts on its inputs as they are leaves: they become
    // the result and are handed on, and the step's tool is the last tool.
    void leaveInputs();
};

// One run of a confirmed plan: the previews exactly as the user saw them,
// step after step, on the main thread, into one report.
//
// Contract:
// - Never throws and never fails as a whole: every problem of a step is a
//   failure line; a failure never stops the run.
// - Per step, in order: a step whose preview has a problem is passed over
//   with nothing written; the input is the preview's targets (or, for a
//   `previous` source, what the latest step handed on), less what is gone
//   and, for metadata tools, less the links; each still-present item of the
//   preview's locked list adds one failure; then the tool's branch.
// - Stopping: the cancel flag is looked at before each step that runs and
//   before each item's background task (shouldStop); the convert step also
//   hands it to its engines, which stop the file under way.
//   Once set, the step in hand ends as after its last item, "Stopped before
//   step K of N." or "Stopped during step K of N." is added to the lines and
//   the report so far comes back, its journal complete for undo.
// - After the steps, only when the journal is not empty: every pane is
//   refreshed; then, when the last runnable step that ran is a `select`, the
//   report's result is shown in the pane, otherwise the folders the run
//   created (those still there) are selected. Without a pane, or with its
//   application state gone, nothing on screen changes.
// - Background work of a step runs one task at a time, awaited before the
//   step goes on; the report is only touched on the main thread.
class AgentRun {
public:
    AgentRun(QList<Preview> previews, std::shared_ptr<const RunPane> pane, Tools tools,
             VisionLM::Languages languages, RunProgress progress, std::shared_ptr<const CancelFlag> cancel,
             RunEngines engines = {}, const StepBranches& branches = StepBranches::standard());

    // `branches` must outlive the run (the standard table always does).
    // Runs the steps; the run must outlive the task.
    QCoro::Task<Report> run();

    // For the branches.
    Report& report() { return report_; }
    Carried& carried() { return carried_; }
    // The pane target while its application state is there; else null.
    const RunPane* pane() const;
    const Tools& tools() const { return tools_; }
    const VisionLM::Languages& languages() const { return languages_; }
    const RunEngines& engines() const { return engines_; }
    void progress(const QString& text) const;
    // The session's progress function itself, for work that reports after
    // the run may have ended (it holds the session weakly).
    const RunProgress& progressCallback() const { return progress_; }
    // Asked before each item's background task: true once the run is to
    // stop, and then the branch ends its step as after its last item.
    bool shouldStop();
    // The session's flag itself (none: the run is never stopped), for a
    // background task that stops early when it is set.
    const std::shared_ptr<const CancelFlag>& cancelFlag() const { return cancel_; }

private:
    bool cancelled() const;
    void finish(qsizetype ran);

    const QList<Preview> previews_;
    const std::shared_ptr<const RunPane> pane_;
    const Tools tools_;
    const VisionLM::Languages languages_;
    const RunProgress progress_;
    const std::shared_ptr<const CancelFlag> cancel_;
    const RunEngines engines_;
    const StepBranches& branches_;
    Report report_;
    Carried carried_;
    bool stoppedInStep_ = false;
};

// Runs the confirmed previews on the pane (none: no pane is touched) and
// returns what they did (AgentRun). `cancel` is the session's flag; none
// never stops.
QCoro::Task<Report> run(QList<Preview> previews, std::shared_ptr<const RunPane> target, Tools tools,
                        VisionLM::Languages languages, RunProgress progress,
                        std::shared_ptr<const CancelFlag> cancel, RunEngines engines = {});

} // namespace tarnwick::Agent
