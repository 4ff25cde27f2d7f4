/*
 * Plans a copy in the requested format for each target that can be converted. The targets are
 * tested on the work pool; then the copies are recorded in the simulation, so later steps can work
 * with files that don't exist yet.
 */
#include "agent/preview/ConvertPreview.h"

#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/preview/PreviewServices.h"
#include "agent/services/Counted.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewConvert(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const QString format = stage.step.options.format;
    // Asked first, because without a format no target can be tested.
    if (format.isEmpty()) {
        preview.problem = localized(u"Which format? Say it in the command — “to JPG”, “в mp4”, “do PDF”."_s);
        co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};
    }
    auto split = QtConcurrent::run(&workPool(), [&stage, format] {
        return partitionURLs(stage.preview.targets, [&stage, &format](const QUrl& file) {
            return isConvertible(file, format, stage.run.simulation, stage.context);
        });
    });
    const Partition files = co_await split;
    preview.targets = files.taken;
    preview.skipped.append(fileNames(files.skipped));
    const QList<QUrl> copies = convertedURLs(files.taken, format);
    // Recorded only after the await, since the worker reads the same simulation while it tests the
    // targets.
    stage.run.simulation.addCreated(copies);
    preview.summary = localized(u"Convert %1 to %2"_s).arg(counted(files.taken.size(), u"file"_s), format.toUpper())
        + stage.step.sourcePhrase() + localized(u" — copies next to the originals"_s);
    // The copies go on, not the originals: after a.png is converted to jpg, a following step works
    // on the planned JPG.
    co_return HandedOn{copies, false};
}

} // namespace tarnwick::Agent
