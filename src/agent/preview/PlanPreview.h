#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentStep.h"
#include "agent/preview/AgentPreview.h"
#include "agent/preview/PreviewRun.h"

#include <QCoro/QCoroTask>

#include <QList>

namespace tarnwick::Agent {

// What each step of a corrected plan would do, one preview per step in
// plan order, without changing a file. Later steps see what earlier ones
// would have created, moved or removed (a simulated folder state carried
// from step to step), and a step with source "previous" takes what the step
// before hands on (the first one the context's lastResult). Each step: a
// preflight step that names its check profile only in its description
// checks against that profile instead; the step's files are found (its
// source, then exclusions and versions); its tool's preview runs; then the
// step is closed the same way for every tool: a step naming a folder that
// is a link to a folder elsewhere is refused, links are dropped from the
// targets and outputs of the tools that would tag or annotate through them,
// and the outputs, the cloud-only estimate and the confirmation line are
// written. A failing step is a text in its preview and the next step is
// still previewed; nothing throws, and an empty plan gives no previews.
//
// The task runs on the caller's thread (the main one), which waits on
// nothing: every stage that reads the disk runs on the global thread pool,
// and the task suspends there and in the services it calls (the searcher,
// tool previews that wait for a model). The matcher and the progress
// reporter are handed to the services that use them; progress lines arrive
// on the task's thread.
QCoro::Task<QList<Preview>> previewPlan(QList<Step> steps, Context context, PictureMatcher matcher = {},
                                        ProgressReporter progress = {});

// The loop's own correction at a step's start: a preflight step with no
// `against` whose description names one of `profiles` (profileName) checks
// against that profile, and its description no longer filters files.
void correctProfile(Step& step, const QStringList& profiles);

} // namespace tarnwick::Agent
