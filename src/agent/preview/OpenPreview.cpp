/*
 * Finds the folder an open step names and makes it the simulation's current place for the steps
 * that follow. The targets pass through unchanged.
 */
#include "agent/preview/OpenPreview.h"

#include "agent/preview/Destinations.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

void open(ToolStage& stage)
{
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    const std::optional<QUrl> folder = destination(stage.context, stage.step, simulation);
    if (!folder) {
        preview.problem = noDestinationMessage(stage.step);
        return;
    }
    // Asked of the simulated state, so a folder that an earlier step plans to make can be opened
    // too.
    if (!simulation.isFolder(*folder)) {
        preview.problem = localized(u"There's no folder “%1” in %2."_s)
                              .arg(displayName(*folder), placeName(stage.context, fileURL(parentPath(*folder))));
        return;
    }
    preview.destination = folder;
    // Set only after both checks, so a failed open leaves the place as it was.
    simulation.here = folder;
    preview.summary = localized(u"Open %1"_s).arg(placeName(stage.context, *folder));
}

} // namespace

QCoro::Task<HandedOn> previewOpen(ToolStage& stage)
{
    auto previewing = QtConcurrent::run(&workPool(), [&stage] { open(stage); });
    // Awaited before the preview is read below, because the job writes to that same preview.
    co_await previewing;
    co_return HandedOn{stage.preview.targets, false};
}

} // namespace tarnwick::Agent
