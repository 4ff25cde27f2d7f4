/*
 * Puts a lighter copy in the place of its source. swapInCopy does the disk work and settleSwap
 * then passes the result to the journal, with SourceSwap carrying the outcome and the Trash moves
 * between them. Problems on the way are added to the outcome's note, and its url follows the copy
 * if it is renamed.
 */
#include "media/compressor/SourceReplacement.h"

#include "core/files/FolderPaths.h"
#include "core/files/SelectionFacts.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {

SourceSwap swapInCopy(const QUrl& source, Outcome outcome, const FileOps::TrashAction& trash)
{
    const QString copyName = lastPathComponent(outcome.url);
    const std::optional<FileIdentity> copy = FileIdentity::of(nativePath(outcome.url));
    const std::optional<FileIdentity> original = FileIdentity::of(nativePath(source));
    // With the same device and inode, both paths lead to one file, and trashing the source would
    // take the copy with it.
    if (!copy || (original && copy->device == original->device && copy->inode == original->inode)) {
        outcome.note += localized(" · original kept: the lighter copy %1 is not there").arg(copyName);
        return {std::move(outcome), {}};
    }
    // The source has to go first: when the extension is unchanged, the copy wants the very name
    // the source still holds.
    FileOps::TrashMoves trashed = FileOps::trashEach({source}, trash);
    // The copy keeps its own name here; settleSwap adds the reason from the failures.
    if (trashed.moved.isEmpty())
        return {std::move(outcome), std::move(trashed)};
    const QString extension = pathExtension(copyName);
    // For photo.png and a copy ending in .jpg this gives photo.jpg.
    const QString wantedName =
        nameWithoutExtension(source) + (extension.isEmpty() ? QString() : u'.' + extension);
    const QUrl wanted = childURL(fileURL(parentPath(source)), wantedName);
    if (standardizedFileURL(wanted) == standardizedFileURL(outcome.url))
        return {std::move(outcome), std::move(trashed)};
    // A plain rename would silently replace whatever else holds the name.
    if (renameWithoutReplacing(nativePath(outcome.url), nativePath(wanted)) == 0)
        outcome.url = wanted;
    else
        outcome.note += localized(" · original is in the Trash, but %1 is taken, so the result kept the name %2")
                            .arg(wantedName, copyName);
    return {std::move(outcome), std::move(trashed)};
}

Outcome settleSwap(SourceSwap swap, OperationJournal& journal)
{
    // The note must be written before the next call, which moves the failures away.
    if (!swap.trashed.failures.isEmpty())
        swap.outcome.note += localized(" · original kept: it couldn’t go to the Trash (%1). The lighter copy is "
                                       "%2, next to it")
                                 .arg(swap.trashed.failures.first().message, lastPathComponent(swap.outcome.url));
    FileOps::settleTrashed(std::move(swap.trashed), true, journal);
    return std::move(swap.outcome);
}

Outcome replaceSource(const QUrl& source, Outcome outcome, const FileOps::TrashAction& trash,
                      OperationJournal& journal)
{
    return settleSwap(swapInCopy(source, std::move(outcome), trash), journal);
}

} // namespace tarnwick::Compressor
