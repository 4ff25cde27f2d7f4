/*
 * Names the image a disk-image step will make and words the step, working from the target URLs
 * alone.
 */
#include "agent/preview/DiskImagePreview.h"

#include "actions/archives/ArchiveFormat.h"
#include "agent/services/Counted.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {

QCoro::Task<HandedOn> previewDiskImage(ToolStage& stage)
{
    Preview& preview = stage.preview;
    if (preview.targets.isEmpty())
        co_return HandedOn{stage.run.previousOutputs, stage.run.afterCheck};

    const QUrl folder = fileURL(parentPath(preview.targets.first()));
    // "/a/b.txt" alone gives the name "b"; with "/a/c.txt" added it becomes "a".
    const QString name = (preview.targets.size() == 1 ? nameWithoutExtension(preview.targets.first())
                                                      : lastPathComponent(folder))
        + u'.' + ArchiveFormat(ArchiveFormat::dmg).fileExtension();
    // One arg() call fills both places, so a "%2" inside a file name stays as it is.
    preview.summary = localized(u"Make a disk image “%1” of %2"_s).arg(name, counted(preview.targets.size(), u"item"_s))
        + stage.step.sourcePhrase();
    co_return HandedOn{{childURL(folder, name)}, false};
}

} // namespace tarnwick::Agent
