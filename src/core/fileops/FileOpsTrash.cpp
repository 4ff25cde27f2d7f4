#include "core/fileops/FileOpsTrash.h"

#include "core/fileops/FileCopier.h"
#include "platform/files/NativePath.h"
#include "platform/sound/TrashSound.h"

namespace tarnwick::FileOps {

std::optional<QUrl> trashWithOwnerWrite(const QUrl& url)
{
    return FileCopier::retryWithOwnerWrite(url, [&] { return std::optional(trashItemReturningURL(url)); });
}

TrashOutcome moveToTrash(const QList<QUrl>& urls, bool record, const TrashAction& trash,
                         OperationJournal& journal)
{
    TrashOutcome outcome;
    QList<JournalEntry::Item> moved;
    for (const QUrl& url : urls) {
        try {
            const std::optional<QUrl> place =
                FileCopier::retryWithOwnerWrite(url, [&] { return trash(url); });
            moved.append({.from = localPath(url),
                          .to = place ? std::optional(localPath(*place)) : std::nullopt});
        } catch (const Error& failure) {
            outcome.failures.append({url, failure.message()});
        }
    }
    if (moved.isEmpty())
        return outcome;
    if (record) {
        outcome.recorded = JournalEntry{.kind = JournalEntry::Kind::trash, .items = moved};
        journal.add(*outcome.recorded);
    }
    playTrashSound();
    return outcome;
}

} // namespace tarnwick::FileOps
