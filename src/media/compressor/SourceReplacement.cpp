#include "media/compressor/SourceReplacement.h"

#include "core/files/FolderPaths.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

Outcome replaceSource(const QUrl& source, Outcome outcome, const FileOps::TrashAction& trash,
                      OperationJournal& journal)
{
    const QString copyName = lastPathComponent(outcome.url);
    const FileOps::TrashOutcome trashed = FileOps::moveToTrash({source}, true, trash, journal);
    if (!trashed.failures.isEmpty()) {
        outcome.note += localized(" · original kept: it couldn’t go to the Trash (%1). The lighter copy is %2, "
                                  "next to it")
                            .arg(trashed.failures.first().message, copyName);
        return outcome;
    }
    const QString extension = pathExtension(copyName);
    const QString wantedName =
        nameWithoutExtension(source) + (extension.isEmpty() ? QString() : u'.' + extension);
    const QUrl wanted = childURL(fileURL(parentPath(source)), wantedName);
    if (standardizedFileURL(wanted) == standardizedFileURL(outcome.url))
        return outcome;
    // A plain rename would silently replace whatever else holds the name.
    if (renameWithoutReplacing(nativePath(outcome.url), nativePath(wanted)) == 0) {
        outcome.url = wanted;
        return outcome;
    }
    outcome.note += localized(" · original is in the Trash, but %1 is taken, so the result kept the name %2")
                        .arg(wantedName, copyName);
    return outcome;
}

} // namespace tarnwick::Compressor
