/*
 * Splits the targets into files and folders on the work pool, keeps the files and words the
 * summary with the algorithm's title. The same files are handed on, since a checksum makes no new
 * ones for the next step to use.
 */
#include "agent/preview/ChecksumPreview.h"

#include "agent/preview/FileNameLists.h"
#include "agent/preview/InputPartitions.h"
#include "agent/services/Counted.h"
#include "files/checksum/Checksum.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewChecksum(ToolStage& stage)
{
    Preview& preview = stage.preview;
    auto split = QtConcurrent::run(
        &workPool(), [&stage] { return partitionFiles(stage.run.simulation, stage.preview.targets); });
    const Partition files = co_await split;
    preview.targets = files.taken;
    preview.skipped.append(fileNames(files.skipped));

    const Checksum::Algorithm algorithm =
        Checksum::Algorithm::fromRawValue(stage.step.options.format).value_or(Checksum::Algorithm::sha256);
    // Counts the files kept, not the targets received: three files and one folder read as three
    // files, with the folder named only in `skipped`.
    preview.summary = localized(u"%1 checksum of %2"_s).arg(algorithm.title(), counted(files.taken.size(), u"file"_s))
        + stage.step.sourcePhrase() + localized(u" — shown and copied"_s);
    co_return HandedOn{files.taken, false};
}

} // namespace tarnwick::Agent
