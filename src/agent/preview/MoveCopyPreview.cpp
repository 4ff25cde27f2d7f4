#include "agent/preview/MoveCopyPreview.h"

#include "agent/preview/Destinations.h"
#include "agent/preview/ObjectPhrase.h"
#include "agent/services/Counted.h"
#include "agent/services/PreviewTargetGuards.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

QString below(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

// Whether the destination is inside the target, is it, or already holds it,
// told by keys (one for all three tests). A key is the path or the path in
// lower case, so paths that differ even in lower case never need the keys,
// each of which asks the volume.
bool stays(const QUrl& target, const QString& destinationPath, const QString& destinationKey)
{
    const QString path = QDir::cleanPath(localPath(target)).toLower();
    const QString parent = parentPath(target).toLower();
    if (!destinationPath.startsWith(below(path)) && destinationPath != path && destinationPath != parent)
        return false;
    const QString key = Simulation::key(target);
    return destinationKey.startsWith(below(key)) || key == destinationKey
        || Simulation::key(fileURL(parentPath(target))) == destinationKey;
}

HandedOn moveOrCopy(ToolStage& stage)
{
    const bool isMove = stage.step.tool == Tool::move;
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    const HandedOn unchanged{stage.run.previousOutputs, stage.run.afterCheck};

    const std::optional<QUrl> folder = destination(stage.context, stage.step, simulation);
    if (!folder) {
        if (!preview.problem)
            preview.problem = noDestinationMessage(stage.step);
        return unchanged;
    }
    preview.destination = folder;
    if (simulation.isFile(*folder)) {
        preview.problem = localized(u"“%1” is a file, not a folder."_s).arg(displayName(*folder));
        return unchanged;
    }
    preview.createsDestination = !simulation.isFolder(*folder);
    if (isMove && !preview.afterCheck) {
        LockedSplit split = partitionLocked(preview.targets);
        preview.targets = std::move(split.unlocked);
        preview.locked = std::move(split.locked);
    }

    const QString destinationKey = Simulation::key(*folder);
    const QString destinationPath = QDir::cleanPath(localPath(*folder)).toLower();
    QList<QUrl> going;
    for (const QUrl& target : std::as_const(preview.targets)) {
        if (stays(target, destinationPath, destinationKey))
            preview.skipped.append(displayName(target));
        else
            going.append(target);
    }
    preview.targets = going;
    if (preview.createsDestination)
        simulation.noteCreated(withDirectoryFlag(*folder, true));

    QSet<QString> reserved;
    QList<QUrl> arrivals;
    arrivals.reserve(going.size());
    // Each key asks the volume, so each is made once.
    for (const QUrl& item : std::as_const(going)) {
        const QString itemKey = Simulation::key(item);
        const bool isFolder = simulation.isFolder(item, itemKey);
        QUrl place = withDirectoryFlag(childURL(*folder, lastPathComponent(item)), isFolder);
        QString placeKey = Simulation::key(place);
        if (reserved.contains(placeKey) || simulation.exists(place, placeKey)) {
            ++preview.numbered;
            place = simulation.freeName(place, isFolder, reserved, &placeKey);
        }
        reserved.insert(placeKey);
        arrivals.append(place);
        if (isMove) {
            stage.run.origins.insert(placeKey, stage.run.origins.value(itemKey, item));
            simulation.noteGone(itemKey);
        }
        simulation.noteCreated(place, placeKey);
    }

    const QString summary = isMove ? localized(u"Move %1 to %2"_s) : localized(u"Copy %1 to %2"_s);
    preview.summary = summary.arg(objectPhrase(stage, going.size()), placeName(stage.context, *folder));
    if (going.isEmpty() && !preview.locked.isEmpty() && !preview.afterCheck)
        preview.summary = localized(u"Nothing is moved — the locked items stay in place"_s);
    if (preview.numbered > 0) {
        const QString warning =
            isMove ? localized(u"%1 already taken there — the moved copies get a number; nothing is replaced."_s)
                   : localized(u"%1 already taken there — the new copies get a number; nothing is replaced."_s);
        preview.warning = warning.arg(counted(preview.numbered, u"name"_s));
    }
    return {arrivals, false};
}

} // namespace

QCoro::Task<HandedOn> previewMoveOrCopy(ToolStage& stage)
{
    auto previewing = QtConcurrent::run([&stage] { return moveOrCopy(stage); });
    co_return co_await previewing;
}

} // namespace tarnwick::Agent
