/*
 * Works out the name and place of the archive from the targets alone, then hands that future file
 * on as the only output for the next step.
 */
#include "agent/preview/ArchivePreview.h"

#include "actions/archives/ArchiveFormat.h"
#include "agent/services/AgentFolderItems.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewArchive(ToolStage& stage)
{
    Preview& preview = stage.preview;
    const ArchiveFormat format = ArchiveFormat::fromRawValue(stage.step.options.format).value_or(ArchiveFormat::zip);
    if (preview.targets.isEmpty())
        co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};

    const QUrl& first = preview.targets.first();
    const QString name = preview.targets.size() == 1 ? nameWithoutExtension(first) : localized(u"Archive"_s);
    // With zip, the single target "notes.txt" becomes "notes.zip" beside it; several targets share
    // one archive beside the first.
    const QUrl archive = childURL(fileURL(parentPath(first)), name + u'.' + format.fileExtension());
    preview.summary = localized(u"Pack %1 into “%2”"_s).arg(counted(preview.targets.size(), u"item"_s), itemName(archive))
        + stage.step.sourcePhrase();
    // False, since the archive's URL is already known before the run.
    co_return HandedOn{{archive}, false};
}

} // namespace tarnwick::Agent
