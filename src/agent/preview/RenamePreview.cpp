/*
 * Plans the new names of a rename step and replays them on the simulated state, so that later
 * steps see the items where they will be. When the template asks for content, contentNames first
 * collects names from the seer, and targets left without one move to the skipped list. Planning
 * and replaying then share one job on the work pool, which writes to the stage's run. The
 * coroutine awaits that job before it touches the preview again.
 */
#include "agent/preview/RenamePreview.h"

#include "agent/preview/FileNameLists.h"
#include "agent/preview/RenameTemplates.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "search/visual/VisionFiles.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The most targets of one step the vision model is asked about.
constexpr qsizetype kMostContentNames = 200;

// The vision model's names of the first targets it can look at.
QCoro::Task<Descriptions> contentNames(ToolStage& stage)
{
    Descriptions names;
    // The loop suspends at each question; its own copy of the list keeps the reference to the
    // current target valid meanwhile.
    const QList<QUrl> targets = stage.preview.targets;
    // The limit counts positions, not questions: of 250 targets the first 200 are considered, one
    // that cannot be described uses up its place, and the last 50 stay without a name.
    const qsizetype asked = std::min(targets.size(), kMostContentNames);
    for (qsizetype index = 0; index < asked; ++index) {
        const QUrl& target = targets[index];
        if (!VisionLM::canDescribe(target))
            continue;
        if (stage.progress)
            stage.progress(localized(u"Looking at %1 of %2: %3"_s)
                               .arg(QString::number(index + 1), QString::number(asked), itemName(target)));
        const std::optional<VisionDescription> answer = co_await stage.context.tools.seer(target, stage.context.languages);
        if (answer && !answer->name.isEmpty())
            names.insert(Simulation::key(target), answer->name);
    }
    co_return names;
}

// Moves each renamed item to its new location in the simulated state and
// the origin map; the new locations, in order.
QList<QUrl> moved(const QList<Rename>& renames, PreviewRun& run)
{
    QList<QUrl> locations;
    for (const Rename& rename : renames) {
        // Asked before noteGone, while the state still holds the item under its old URL.
        const bool isFolder = run.simulation.isFolder(rename.from);
        const QUrl location = withDirectoryFlag(childURL(fileURL(parentPath(rename.from)), rename.to), isFolder);
        run.simulation.noteGone(rename.from);
        run.simulation.noteCreated(location);
        locations.append(location);
        // The origin is carried along, not replaced: after a → b in one step and b → c in a later
        // one, the origin of c is still a.
        run.origins.insert(Simulation::key(location), run.origins.value(Simulation::key(rename.from), rename.from));
    }
    return locations;
}

} // namespace

QCoro::Task<HandedOn> previewRename(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const QString& nameTemplate = stage.step.newName;
    Descriptions descriptions;
    if (nameTemplate.toLower().contains(u"{content}"_s)) {
        if (!stage.context.tools.seer) {
            if (!preview.targets.isEmpty())
                preview.problem = localized(u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s);
        } else {
            descriptions = co_await contentNames(stage);
            // Must come before the next line, which drops the nameless targets from the list.
            preview.skipped.append(fileNames(withoutDescription(preview.targets, descriptions)));
            preview.targets = withDescription(preview.targets, descriptions);
        }
    }

    auto work = QtConcurrent::run(&workPool(), [&stage, &nameTemplate, &descriptions] {
        PlannedRenames planned =
            plannedRenames(stage.preview.targets, nameTemplate, stage.run.simulation, descriptions);
        // The moves are noted only after the whole batch is planned, so a name that an earlier
        // rename of this batch gives up still counts as taken.
        return std::pair{planned, moved(planned.renames, stage.run)};
    });
    const auto [planned, locations] = co_await work;
    preview.renames = planned.renames;
    if (!preview.problem)
        preview.problem = planned.problem;

    // Several renames show the first new name as a sample, such as “Rename 3 items to “Trip
    // 01.jpg”…”; with none planned the template itself stands in.
    if (preview.renames.size() == 1)
        preview.summary = localized(u"Rename “%1” to “%2”"_s).arg(itemName(preview.renames[0].from), preview.renames[0].to);
    else
        preview.summary = localized(u"Rename %1 to “%2”…"_s)
                              .arg(counted(preview.renames.size(), u"item"_s),
                                   preview.renames.isEmpty() ? nameTemplate : preview.renames[0].to);
    co_return HandedOn{locations, false};
}

} // namespace tarnwick::Agent
