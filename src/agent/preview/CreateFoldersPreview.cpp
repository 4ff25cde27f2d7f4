/*
 * Plans new folders, either in one place or inside each target folder, and records them in the
 * simulation so later steps see them as there. createFolders chooses: atPlace for a step without a
 * source, insideEach for the others. Only atPlace stores the run's `newFolders`, which a
 * create-folders step directly after it picks up as its targets. All of this runs on a pool thread
 * while the coroutine waits, so the simulation is changed from there.
 */
#include "agent/preview/CreateFoldersPreview.h"

#include "agent/preview/Destinations.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The flag is set by hand because a planned folder isn't on disk, where its kind could be looked
// up.
QUrl newFolder(const QUrl& parent, const QString& name)
{
    return withDirectoryFlag(childURL(parent, name), true);
}

void atPlace(ToolStage& stage)
{
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    const std::optional<QUrl> folder = destination(stage.context, stage.step, simulation);
    if (!folder) {
        preview.problem = noDestinationMessage(stage.step);
        return;
    }
    preview.destination = folder;
    // Settled before anything is recorded, as it decides below whether the destination itself must
    // be noted as new.
    preview.createsDestination = !simulation.isFolder(*folder);
    // Names are tested against the folder as it is before the step, so a
    // name given twice is planned twice.
    for (const QString& name : stage.step.folders) {
        const QUrl url = newFolder(*folder, name);
        if (simulation.exists(url))
            preview.skipped.append(name);
        else
            preview.newFolders.append(url);
    }
    // The destination is recorded before the folders inside it, parent first.
    if (preview.createsDestination)
        simulation.noteCreated(withDirectoryFlag(*folder, true));
    simulation.addCreated(preview.newFolders);
    // Assigned even when empty, which clears what an earlier step left; a following step then
    // keeps the targets its source gave it.
    stage.run.newFolders = preview.newFolders;

    // The wording counts only folders still to be made: of three names with one taken, it says 2
    // folders.
    const QString place = placeName(stage.context, *folder);
    if (preview.newFolders.isEmpty())
        preview.summary = localized(u"Folders already exist in %1"_s).arg(place);
    else if (preview.newFolders.size() == 1)
        preview.summary = localized(u"Create folder “%1” in %2"_s).arg(displayName(preview.newFolders.front()), place);
    else
        preview.summary = localizedNumbers(u"Create %lld folders in %1"_s, {preview.newFolders.size()}).arg(place);
}

// Plans every name in every target that is a folder. Files among the targets drop out without
// being named in `skipped`; only when no folder is left do they raise the problem.
void insideEach(ToolStage& stage)
{
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    QList<QUrl> parents;
    for (const QUrl& target : std::as_const(preview.targets)) {
        if (simulation.isFolder(target))
            parents.append(target);
    }
    // An earlier problem is kept, and an empty target list isn't blamed on files.
    if (parents.isEmpty() && !preview.problem && !preview.targets.isEmpty())
        preview.problem = localized(u"Those are files — new folders can only go inside folders."_s);
    for (const QUrl& parent : std::as_const(parents)) {
        for (const QString& name : stage.step.folders) {
            const QUrl url = newFolder(parent, name);
            // Unlike in atPlace, each folder is recorded as soon as it is planned, so a repeat is
            // found here: “a” given twice for the folder X plans X/a once and lists “X/a” as
            // skipped.
            if (simulation.exists(url)) {
                // The parent's name goes in front, because the same name may be taken in several
                // parents.
                preview.skipped.append(displayName(parent) + u'/' + name);
            } else {
                preview.newFolders.append(url);
                simulation.noteCreated(url);
            }
        }
    }
    preview.targets = parents;
    const QStringList& names = stage.step.folders;
    const QString named = names.size() == 1 ? localized(u"folder “%1”"_s).arg(names.front())
                                            : counted(names.size(), u"folder"_s);
    // Counts the names asked for and the parents, not the folders planned, so names already taken
    // don't change it.
    preview.summary = localized(u"Create %1 inside each of %2"_s).arg(named, counted(parents.size(), u"folder"_s));
}

HandedOn createFolders(ToolStage& stage)
{
    // Both branches return this, so a problem found on the way doesn't change what the next step
    // receives.
    const HandedOn unchanged{stage.run.previousOutputs, stage.run.afterCheck};
    if (stage.step.source == Source::none) {
        atPlace(stage);
        return unchanged;
    }
    const QList<Preview>& before = stage.run.previews;
    // All three conditions are needed: after another kind of step, or with no folders remembered,
    // “previous” keeps meaning the files handed on.
    if (stage.step.source == Source::previous && !before.isEmpty()
        && before.last().step.tool == Tool::createFolders && !stage.run.newFolders.isEmpty()) {
        // The folders the step before plans: the source stage found no
        // files there, as that step hands on what came before it.
        stage.preview.targets = stage.run.newFolders;
        stage.preview.problem.reset();
    }
    insideEach(stage);
    return unchanged;
}

} // namespace

QCoro::Task<HandedOn> previewCreateFolders(ToolStage& stage)
{
    auto previewing = QtConcurrent::run(&workPool(), [&stage] { return createFolders(stage); });
    co_return co_await previewing;
}

} // namespace tarnwick::Agent
