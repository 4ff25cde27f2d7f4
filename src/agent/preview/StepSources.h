#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"
#include "agent/preview/AgentPreview.h"
#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Where a step's files come from: the selection, what the step before hands
// on, the folder it looks in (the open one, or one its `inside` names), the
// visual index, or the folder a copy-link step names.
namespace tarnwick::Agent {

// Fills the preview's targets, problem, warning and afterCheck from the
// step's source, as the plan so far leaves the folders (`run`: the
// simulated state, the previous outputs, the earlier-work and after-check
// marks), then narrows the targets of a tool that works on files by the
// match's exclusions and version choice. A match adds what its listing read
// of the files it found to the run's `listed`. Everything that reads the disk runs
// on the global thread pool, so the caller's thread (the main one) never
// waits on a listing; the coroutine resumes on the caller's thread and
// suspends there for the visual index's searcher. The arguments must
// outlive the task. Never throws: a failure is the preview's problem, and
// then the targets are empty. A match's filters on contents tell
// `progress` how far they are, from the thread pool.
QCoro::Task<> resolveSources(const Step& step, const QList<Step>& steps, const Context& context,
                             PreviewRun& run, Preview& preview, const ProgressReporter& progress = {});

// Whether another step of the plan (one that differs in any field) moves,
// copies or creates folders into a folder whose name equals this step's
// `inside` ignoring case: then `inside` names where files go, not where to
// look.
bool anotherStepNamesInside(const Step& step, const QList<Step>& steps);

// Whether the open folder is itself the folder `inside` names
// (FileLexicon::namesMatch on its name); false without one.
bool isNamedBy(const std::optional<QUrl>& openFolder, const QString& inside);

// The query the visual index is asked for a step's match: its description
// and its names joined by blanks, the empty ones left out.
QString indexQuery(const Match& match);

} // namespace tarnwick::Agent
