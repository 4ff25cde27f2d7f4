#pragma once

#include "core/fileops/ConflictQuestion.h"
#include "platform/files/FileSystem.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <optional>

// What the conflict dialog's comparison box shows for a file clash: a row
// for the file there and one for the file being copied, each with its size,
// date and badge.
namespace tarnwick {

struct ConflictComparison {
    struct Row {
        QString label;
        QString size;
        QString date;   // "—" when unknown or the distant past
        QString badge;  // empty for none

        bool operator==(const Row&) const = default;
    };
    Row destination;
    Row source;
};

// Whether the dialog reads the item from disk: the destination when it is a
// local file not on a server, the source when it is local and the question
// leaves its size unset.
bool readsDestination(const ConflictQuestion& question);
bool readsSource(const ConflictQuestion& question);

// True only when both times (nanoseconds since 1970) are known and `later`
// lies at least 2 seconds after `earlier`; exactly 2 s counts.
bool isNewer(std::optional<qint64> later, std::optional<qint64> earlier);

// The rows from the question, what it leaves unset taken from the items as
// read (none: not read, or unreadable: size 0, no date). A resumable clash
// badges the destination "smaller — unfinished?" whatever the dates; else
// the side that is newer reads "newer".
ConflictComparison compareConflict(const ConflictQuestion& question,
                                   const std::optional<EntryStatus>& destination,
                                   const std::optional<EntryStatus>& source);

// The same, reading the items (statx, a final link not followed) on the
// disk pool: what has not answered within its deadline counts as
// unreadable. Main thread.
QCoro::Task<ConflictComparison> readConflictComparison(ConflictQuestion question);

} // namespace tarnwick
