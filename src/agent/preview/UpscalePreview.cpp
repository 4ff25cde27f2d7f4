/*
 * Plans an upscale step on a pool thread and writes the result into the stage's preview. Targets
 * are first narrowed to readable pictures of acceptable size, then the destination is settled, and
 * only then are output files named, since their folder depends on it. The outputs go both into the
 * simulated state and to the next step. The stage is shared by reference with the pool thread, so
 * it must stay alive and untouched by others until the task ends.
 */
#include "agent/preview/UpscalePreview.h"

#include "agent/preview/Destinations.h"
#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/preview/PicturePixelSize.h"
#include "agent/preview/StepDestination.h"
#include "agent/preview/UpscaleOutput.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "media/upscaler/UpscalerFailure.h"
#include "platform/files/PlaceholderTest.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// The most pixels an enlarged picture may have.
constexpr qint64 kMostResultPixels = 150'000'000;
// The most pixels a picture enlarged four times may have, whatever the
// factor: the network always works at ×4.
constexpr qint64 kMostFourfoldPixels = 300'000'000;
// From this many pictures on the step is worth a warning.
constexpr qsizetype kLongJob = 11;

// Whether a picture of `size` is too large for the factor; sizes whose
// products do not fit count as too large.
bool tooLarge(QSize size, qint64 factor, qint64& width, qint64& height)
{
    // Both limits apply, and a value exactly at a limit passes. At ×2, 5000 × 4000 gives only
    // 80,000,000 pixels but 320,000,000 at ×4, so it is too large. An int side times an int factor
    // fits in 64 bits, so width and height are set before the area can overflow and the caller can
    // print them.
    qint64 area = 0;
    qint64 fourfold = 0;
    if (qMulOverflow(qint64(size.width()), factor, &width) || qMulOverflow(qint64(size.height()), factor, &height)
        || qMulOverflow(width, height, &area)
        || qMulOverflow(qint64(size.width()) * 4, qint64(size.height()) * 4, &fourfold))
        return true;
    return area > kMostResultPixels || fourfold > kMostFourfoldPixels;
}

// The step's work, on a pool thread: sizes, destinations and free names
// all ask the disk.
HandedOn upscale(ToolStage& stage, int factor, Upscaler::Mode mode)
{
    Preview& preview = stage.preview;
    Simulation& simulation = stage.run.simulation;
    // Kept for the early return below: when the destination is refused, the next step gets what
    // this one received.
    const HandedOn received{stage.run.previousOutputs, stage.run.afterCheck};

    const Partition pictures = partitionConvertInputs(simulation, preview.targets);
    preview.skipped.append(fileNames(pictures.skipped));
    // The list is rebuilt from the accepted pictures, so the summary, the outputs and the warning
    // below count only those.
    preview.targets.clear();
    for (const QUrl& picture : pictures.taken) {
        if (!isPlaceholder(stage.context.dataless, picture)) {
            qint64 width = 0;
            qint64 height = 0;
            const std::optional<QSize> size = imagePixelSize(picture);
            if (size && tooLarge(*size, factor, width, height)) {
                preview.skipped.append(localized(u"%1 (×%2 would be %3 × %4 — too large)"_s)
                                           .arg(itemName(picture), QString::number(factor), QString::number(width),
                                                QString::number(height)));
                continue;
            }
        }
        preview.targets.append(picture);
    }

    std::optional<QUrl> into;
    if (stage.step.place != VoiceCommand::Place::current || !stage.step.inside.isEmpty()) {
        into = stepDestination(stage);
        if (!into)
            return received;
    }
    // Does not return: the outputs are still planned, so later steps can be previewed although the
    // network is missing.
    if (!mode.isAvailable())
        preview.problem = Upscaler::Failure::noModel().message();

    QList<QUrl> outputs;
    for (const QUrl& picture : std::as_const(preview.targets)) {
        // A picture without a free name adds no output, so outputs can be shorter than targets and
        // the two must not be paired by index.
        if (const std::optional<QUrl> output = upscaleOutput(picture, factor, stage.context, preview))
            outputs.append(*output);
    }
    simulation.addCreated(outputs);

    const QString count = QString::number(factor);
    preview.summary = localized(u"Upscale %1 ×%2 (%3)"_s).arg(counted(preview.targets.size(), u"picture"_s), count,
                                                             mode.title())
        + stage.step.sourcePhrase()
        + (into ? intoPhrase(stage.context, *into)
                : localized(u" — copies next to the originals, “name@%1x”"_s).arg(count));
    if (preview.targets.size() >= kLongJob)
        preview.warning = localized(u"A few seconds per picture — %1 pictures take a while."_s)
                              .arg(preview.targets.size());
    return {outputs, false};
}

} // namespace

QCoro::Task<HandedOn> previewUpscale(ToolStage& stage)
{
    // Both values are read before the work starts and captured by copy; only the stage is captured
    // by reference.
    const int factor = stage.step.upscale ? stage.step.upscale->factor : 4;
    const Upscaler::Mode mode = stage.step.upscale ? stage.step.upscale->mode : Upscaler::Mode(Upscaler::Mode::photo);
    auto work = QtConcurrent::run(&workPool(), [&stage, factor, mode] { return upscale(stage, factor, mode); });
    const HandedOn handed = co_await work;
    co_return handed;
}

} // namespace tarnwick::Agent
