/*
 * Keeps the targets that can be compressed, tested on the work pool against the disk and the plan
 * so far, and words the size asked for through compressSizePhrase. The originals are what the next
 * step receives, not the marked copies the summary mentions.
 */
#include "agent/preview/CompressPreview.h"

#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/services/Counted.h"
#include "core/files/FileFormatting.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewCompress(ToolStage& stage)
{
    Preview& preview = stage.preview;
    auto split = QtConcurrent::run(&workPool(), [&stage] {
        return partitionURLs(stage.preview.targets, [&stage](const QUrl& file) {
            return isCompressible(file, stage.run.simulation, stage.context);
        });
    });
    const Partition files = co_await split;
    preview.targets = files.taken;
    preview.skipped.append(fileNames(files.skipped));
    const StepOptions& options = stage.step.options;
    preview.summary = localized(u"Make %1 lighter — %2"_s)
                          .arg(counted(files.taken.size(), u"file"_s),
                               compressSizePhrase(options.targetBytes, options.ratio))
        + stage.step.sourcePhrase() + localized(u", copies marked “(compressed)”"_s);
    co_return HandedOn{files.taken, false};
}

// A byte target wins over the ratio, which counts only when the target is 0 or negative: 2000000
// with 0.5 gives the size phrase, 0 with 0.5 gives 50%.
QString compressSizePhrase(qint64 targetBytes, double ratio)
{
    if (targetBytes >= 1)
        return localized(u"about %1 each"_s).arg(formatBytes(targetBytes));
    // Rounded here and not left to the number formatting, so that a half goes up: 0.125 gives 12.5
    // and then 13.
    double percent = std::round(ratio * 100);
    // Tested after the multiplication, so it also catches a finite ratio so large that times 100
    // overflows.
    if (!std::isfinite(percent))
        percent = 50;
    return localized(u"about %1% of the size"_s).arg(QString::number(percent, 'f', 0));
}

} // namespace tarnwick::Agent
