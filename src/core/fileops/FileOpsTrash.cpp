/*
 * Trashes items in two stages: the disk moves collect successes and failures separately, then
 * settling turns the successes into one journal entry and one sound. With three items of which the
 * second is refused, the entry lists two and the outcome carries one failure.
 */
#include "core/fileops/FileOpsTrash.h"

#include "core/fileops/FileCopier.h"
#include "platform/files/NativePath.h"
#include "platform/sound/TrashSound.h"

namespace tarnwick::FileOps {

std::optional<QUrl> trashWithOwnerWrite(const QUrl& url)
{
    return FileCopier::retryWithOwnerWrite(url, [&] { return std::optional(trashItemReturningURL(url)); });
}

TrashMoves trashEach(const QList<QUrl>& urls, const TrashAction& trash)
{
    TrashMoves moves;
    for (const QUrl& url : urls) {
        try {
            const std::optional<QUrl> place =
                FileCopier::retryWithOwnerWrite(url, [&] { return trash(url); });
            // An item whose place is unknown still counts as moved; its record just has no
            // destination.
            moves.moved.append({.from = localPath(url),
                                .to = place ? std::optional(localPath(*place)) : std::nullopt});
        } catch (const Error& failure) {
            moves.failures.append({url, failure.message()});
        }
    }
    return moves;
}

TrashOutcome settleTrashed(TrashMoves moves, bool record, OperationJournal& journal)
{
    TrashOutcome outcome{.recorded = std::nullopt, .failures = std::move(moves.failures)};
    // When every item failed, the failures go back with no entry and no sound. This test must
    // precede the move below, which empties the list.
    if (moves.moved.isEmpty())
        return outcome;
    if (record) {
        outcome.recorded = JournalEntry{.kind = JournalEntry::Kind::trash, .items = std::move(moves.moved)};
        journal.add(*outcome.recorded);
    }
    playTrashSound();
    return outcome;
}

TrashOutcome moveToTrash(const QList<QUrl>& urls, bool record, const TrashAction& trash,
                         OperationJournal& journal)
{
    return settleTrashed(trashEach(urls, trash), record, journal);
}

} // namespace tarnwick::FileOps
