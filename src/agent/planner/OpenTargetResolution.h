#pragma once

#include "agent/planner/AgentContext.h"
#include "agent/planner/AgentSimulation.h"
#include "agent/planner/AgentStep.h"
#include "agent/planner/OpenTarget.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick::Agent {

// What the preview of an `openTool` step opens, and the texts beside it.
// Notes, problems and warnings are English sentences; the preview builds
// "Open " + title + note + " — you take it from there".
struct OpenTargetResolution {
    QList<QUrl> urls;            // the files the tool opens, in order
    std::optional<QUrl> folder;  // the size map's folder
    QString note;                // " for “photo.jpg”"
    std::optional<QString> problem; // the step cannot open the tool as asked
    std::optional<QString> warning; // a remark beside a step that can run

    friend bool operator==(const OpenTargetResolution&, const OpenTargetResolution&) = default;
};

// What a step of `target` opens. `targets` are the files the preview found
// for the step's source; of them, folders in the simulated state are no
// files, and items that do not exist there stay. The size map opens the
// folder the step names (its place and `inside`, as destination() finds
// it), else the one selected folder, else the simulated open folder. Reads
// the disk through the simulation; changes nothing; never fails: what
// cannot be opened ends in a problem text.
OpenTargetResolution resolveOpenTarget(OpenTarget target, const QList<QUrl>& targets, const Step& step,
                                       const Context& context, const Simulation& simulation);

// " for “name”" for one URL, else " for " and the count of files ("3 files").
QString openTargetForPhrase(const QList<QUrl>& urls);

} // namespace tarnwick::Agent
