#include "files/rename/BatchRename.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/journal/OperationJournal.h"
#include "files/rename/RenamePlan.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"

#include <QMetaObject>
#include <QUuid>

#include <cerrno>

namespace tarnwick {
namespace {

struct Staged {
    QUrl from;
    QUrl temporary;
    QString name;
};

QString temporaryName()
{
    return QStringLiteral(".mc-rn-") + QUuid::createUuid().toString(QUuid::WithoutBraces).first(8).toUpper();
}

// Moves the item to a fresh temporary name beside it; the temporary URL,
// or none when the item could not move (or every fresh name was taken).
std::optional<QUrl> stage(const QUrl& item)
{
    const QString folder = parentPath(item);
    for (qint64 attempt = 0; attempt < maximumNameTries; ++attempt) {
        const QUrl temporary = fileURL(childPath(folder, temporaryName()));
        const int error = renameWithoutReplacing(nativePath(item), nativePath(temporary));
        if (!error)
            return temporary;
        if (error != EEXIST || !entryStatus(nativePath(item)))
            return std::nullopt;
    }
    return std::nullopt;
}

// Moves the staged item to its new name, or to the copy name of whatever
// name is free by then; the place it reached, or none.
std::optional<QUrl> settle(const Staged& staged)
{
    const QUrl wanted = fileURL(childPath(parentPath(staged.temporary), staged.name));
    QUrl target = wanted;
    for (;;) {
        const int error = renameWithoutReplacing(nativePath(staged.temporary), nativePath(target));
        if (!error)
            return target;
        if (error != EEXIST)
            return std::nullopt;
        // The first free copy name as the folder stands now; the same name
        // again means the volume refuses a name it does not show.
        try {
            const QUrl next = FileOps::duplicateURL(wanted);
            if (next == target)
                return std::nullopt;
            target = next;
        } catch (const FileOps::NoFreeName&) {
            return std::nullopt;
        }
    }
}

} // namespace

AppliedRenames applyRenames(const QList<RenameRequest>& requests)
{
    QList<Staged> staged;
    AppliedRenames applied;
    for (const auto& [item, name] : requests) {
        if (!isUsableName(name)) {
            applied.refused.append({item, name});
            continue;
        }
        if (const std::optional<QUrl> temporary = stage(item))
            staged.append({item, *temporary, name});
    }

    for (const Staged& item : staged) {
        if (const std::optional<QUrl> reached = settle(item)) {
            applied.records.append({item.from, *reached});
            continue;
        }
        if (renameWithoutReplacing(nativePath(item.temporary), nativePath(item.from)) != 0)
            applied.stranded.append(item.temporary);
    }
    return applied;
}

AppliedRenames performBatchRename(const QList<FileItem>& items, const RenameRule& rule, OperationJournal& journal)
{
    QList<RenameRequest> requests;
    for (const auto& [item, name] : planRenames(items, rule)) {
        if (name != lastPathComponent(item.url))
            requests.append({item.url, name});
    }
    AppliedRenames applied = applyRenames(requests);
    journalRenames(applied.records, journal);
    return applied;
}

void journalRenames(const QList<RenameRecord>& records, OperationJournal& journal)
{
    if (records.isEmpty())
        return;
    JournalEntry entry{.kind = JournalEntry::Kind::rename};
    for (const RenameRecord& record : records)
        entry.items.append({.from = localPath(record.from), .to = localPath(record.to)});
    QMetaObject::invokeMethod(&journal, [&journal, entry] { journal.add(entry); }, Qt::QueuedConnection);
}

AppliedRenames undoBatchRename(const QList<RenameRecord>& records)
{
    QList<RenameRequest> requests;
    for (const RenameRecord& record : records) {
        if (entryStatus(nativePath(record.to)))
            requests.append({record.to, lastPathComponent(record.from)});
    }
    return applyRenames(requests);
}

} // namespace tarnwick
