/*
 * Plans resized copies beside the pictures of a step. A pool job sorts out what cannot be
 * converted, compares each readable picture's size with the fitted one and reserves a free name
 * for the copy in the simulated state. Targets and outputs grow together, so the copy at an index
 * belongs to the target at that index. The outputs are handed on for the next step to work with.
 */
#include "agent/preview/ResizePreview.h"

#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/preview/PicturePixelSize.h"
#include "agent/resize/ResizeCopies.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "platform/files/PlaceholderTest.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The step's work, on a pool thread: sizes and names ask the disk.
HandedOn resize(ToolStage& stage, const ResizeSpec& spec)
{
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;

    const Partition pictures = partitionKnownKinds(simulation, preview.targets);
    preview.skipped.append(fileNames(pictures.skipped));
    // Refilled below with the pictures that really get a copy.
    preview.targets.clear();
    QList<QUrl> outputs;
    qint64 enlarged = 0;
    for (const QUrl& picture : pictures.taken) {
        // A placeholder is not opened for its size. It goes the same way as a picture whose size
        // cannot be read: it gets a copy and is left out of the two size checks.
        const std::optional<QSize> size =
            isPlaceholder(stage.context.dataless, picture) ? std::nullopt : imagePixelSize(picture);
        if (size) {
            const ResizeSpec::Size fitted = spec.fittedSize(size->width(), size->height());
            if (fitted.width == size->width() && fitted.height == size->height()) {
                preview.skipped.append(localized(u"%1 (already %2 × %3)"_s)
                                           .arg(itemName(picture), QString::number(size->width()),
                                                QString::number(size->height())));
                continue;
            }
            if (fitted.width > size->width())
                ++enlarged;
        }
        QUrl output = resizedURL(picture, spec);
        if (simulation.exists(output))
            output = simulation.freeName(output, false);
        // Noted inside the loop, so the exists test for the next picture already sees this copy.
        simulation.noteCreated(output);
        outputs.append(output);
        preview.targets.append(picture);
    }

    // Counts the planned copies, not the targets the step came with.
    preview.summary = localized(u"Resize %1 to %2"_s).arg(counted(outputs.size(), u"picture"_s), spec.summary())
        + stage.step.sourcePhrase()
        + localized(u" — copies next to the originals, “name %1”"_s).arg(spec.fileSuffix());
    if (enlarged > 0)
        preview.warning = counted(enlarged, u"picture"_s) + (enlarged == 1 ? localized(u" is"_s) : localized(u" are"_s))
            + localized(u" smaller and will be enlarged — Upscale gives sharper results."_s);
    return {outputs, false};
}

} // namespace

QCoro::Task<HandedOn> previewResize(ToolStage& stage)
{
    if (!stage.step.options.resize) {
        stage.preview.problem = localized(u"Which size? Say it like “1080 wide”, “500 tall” or “1920x1080”."_s);
        co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};
    }
    const ResizeSpec spec = *stage.step.options.resize;
    // The job has its own copy of the spec but only a reference to the stage, so it has to be
    // awaited before the coroutine ends.
    auto work = QtConcurrent::run(&workPool(), [&stage, spec] { return resize(stage, spec); });
    const HandedOn handed = co_await work;
    co_return handed;
}

} // namespace tarnwick::Agent
