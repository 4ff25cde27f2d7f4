#include "agent/preview/ExtractPreview.h"

#include "actions/archives/ArchiveNames.h"
#include "agent/preview/Destinations.h"
#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/preview/StepDestination.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The inputs that `taken`, a part of them in their order, leaves out.
QList<QUrl> leftOut(const QList<QUrl>& inputs, const QList<QUrl>& taken)
{
    QList<QUrl> left;
    qsizetype next = 0;
    for (const QUrl& input : inputs) {
        if (next < taken.size() && taken[next] == input)
            ++next;
        else
            left.append(input);
    }
    return left;
}

// The step's work, on a pool thread: every part of it asks the disk.
HandedOn extract(ToolStage& stage)
{
    const Step& step = stage.step;
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    const HandedOn received{stage.run.previousOutputs, stage.run.afterCheck};

    // A name such as ".tar.gz" leaves no folder name; unpacking it beside
    // itself would name the folder that holds it.
    const QList<QUrl> inputs = preview.targets;
    preview.targets = partitionURLs(partitionArchives(simulation, inputs).taken, [](const QUrl& archive) {
        return nameFault(Archive::folderName(itemName(archive))) == NameFault::none;
    }).taken;
    preview.skipped.append(fileNames(leftOut(inputs, preview.targets)));

    std::optional<QUrl> into;
    if (!step.inside.isEmpty() || step.place != VoiceCommand::Place::current) {
        into = stepDestination(stage);
        if (!into)
            return received;
    }

    // Each folder is recorded as made before the next archive is named, so
    // the state alone keeps two archives of the step apart.
    for (const QUrl& archive : std::as_const(preview.targets)) {
        const QUrl parent = into.value_or(fileURL(parentPath(archive)));
        QUrl folder = withDirectoryFlag(childURL(parent, Archive::folderName(itemName(archive))), true);
        if (simulation.exists(folder)) {
            ++preview.numbered;
            folder = simulation.freeName(folder, true);
        }
        simulation.noteCreated(folder);
        preview.unpacks.append({archive, folder});
    }

    preview.summary = localized(u"Extract %1"_s).arg(counted(preview.targets.size(), u"archive"_s))
        + step.sourcePhrase()
        + (into ? intoNewFoldersPhrase(stage.context, *into) : localized(u" — each into a new folder next to it"_s));
    if (preview.numbered > 0)
        preview.warning = counted(preview.numbered, u"folder name"_s)
            + localized(u" already taken — the new folders get a number; nothing is replaced."_s);
    return {unpackedFolders(preview.unpacks), false};
}

} // namespace

QCoro::Task<HandedOn> previewExtract(ToolStage& stage)
{
    auto work = QtConcurrent::run(&workPool(), [&stage] { return extract(stage); });
    const HandedOn handed = co_await work;
    co_return handed;
}

QList<QUrl> unpackedFolders(const QList<Unpack>& unpacks)
{
    QList<QUrl> folders;
    folders.reserve(unpacks.size());
    for (const Unpack& unpack : unpacks)
        folders.append(unpack.folder);
    return folders;
}

} // namespace tarnwick::Agent
