#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"
#include "agent/preview/AgentPreview.h"
#include "agent/services/AgentFolderItems.h"

#include <QCoro/QCoroTask>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

namespace tarnwick::Agent {

// Given candidate files and a description, the candidates whose pictures
// show what it says, through the image-text model. Absent when that model
// is not installed.
using PictureMatcher = std::function<QCoro::Task<QList<QUrl>>(QList<QUrl>, QString)>;
// Receives one line of progress (how many files an organize step has read);
// called from the preview's task, so the caller moves the line to the main
// thread itself.
using ProgressReporter = std::function<void(const QString&)>;

// What one preview of a plan carries from step to step, made when the
// preview starts and dropped when it returns. Keys are Simulation::key.
struct PreviewRun {
    QList<Preview> previews;         // the steps closed so far
    Simulation simulation;           // what the steps so far would have done
    QList<QUrl> previousOutputs;     // what a "previous" source receives
    bool earlierWork = false;        // a step so far worked on files
    bool afterCheck = false;         // what is handed on is known only after a run
    bool checkFailures = false;      // a check step handed on its failing files
    QList<QUrl> newFolders;          // folders a create-folders step made at a place
    QHash<QString, QUrl> origins;    // planned place → the file on disk now
    QSet<QString> countedCloudOnly;  // cloud-only files a step already reported
    // What the matches so far read of the files they found: a later step
    // handed those files learns from it whether each is still there and
    // whether it is a link, without a second look at every one.
    ListedStatuses listed;
};

// What a tool's preview hands on to the next step.
struct HandedOn {
    QList<QUrl> outputs;     // what a following "previous" source receives
    bool afterCheck = false; // those are known only once this step has run
};

// What the preview of a step's tool is given. It reads the step, the
// context, the previews so far and the incoming outputs and marks; it
// writes the step's preview (never its outputs, cloud-only estimate or
// confirmation line, which the loop writes when it closes the step), the
// simulated state, the check-failures mark, the new folders and the origin
// map where its tool plans such changes.
struct ToolStage {
    const Step& step;
    Preview& preview;
    PreviewRun& run;
    const Context& context;
    const PictureMatcher& matcher;
    const ProgressReporter& progress;
};

} // namespace tarnwick::Agent
