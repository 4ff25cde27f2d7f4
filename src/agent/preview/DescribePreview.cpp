/*
 * Keeps the pictures and documents among the targets, sorted out on the work pool, and words the
 * summary from their number. No picture is looked at here; the preview only finds out whether a
 * model for it would be needed.
 */
#include "agent/preview/DescribePreview.h"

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

QCoro::Task<HandedOn> previewDescribe(ToolStage& stage)
{
    Preview& preview = stage.preview;
    auto split = QtConcurrent::run(
        &workPool(), [&stage] { return partitionPicturesAndDocuments(stage.run.simulation, stage.preview.targets); });
    const Partition files = co_await split;
    preview.targets = files.taken;
    preview.skipped.append(fileNames(files.skipped));
    // Asked of the files kept, so a skipped one can't raise it, and documents alone go ahead
    // without a seer. The problem doesn't shorten the preview: targets, summary and the files
    // handed on stay the same.
    if (!stage.context.tools.seer && needsPictureModel(files.taken))
        preview.problem = localized(u"Looking at pictures needs Qwen3-VL in Ollama — Settings ▸ AI Agent."_s);
    preview.summary =
        localized(u"Describe %1"_s).arg(counted(files.taken.size(), u"item"_s)) + stage.step.sourcePhrase();
    co_return HandedOn{files.taken, false};
}

} // namespace tarnwick::Agent
