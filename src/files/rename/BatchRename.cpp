#include "files/rename/BatchRename.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "core/journal/OperationJournal.h"
#include "files/rename/RenamePlan.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"

#include <QHash>
#include <QMetaObject>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <functional>

#include <cerrno>

namespace tarnwick {
namespace {

// Where each item of a batch is while the batch runs. A batch may hold a
// folder and items inside it (from a search listing, say): once the folder
// has moved, those items are reached through its present name, so nothing
// inside a renamed folder is ever looked for where it no longer is.
class Places {
public:
    // The present path of the entry that was at `original` (a standardized
    // path) when the batch began.
    QString present(const QString& original) const
    {
        if (names_.isEmpty())
            return original;
        QString path;
        for (qsizetype end = original.indexOf(u'/', 1);; end = original.indexOf(u'/', end + 1)) {
            const QString above = end < 0 ? original : original.first(end);
            const QString name = above.sliced(original.lastIndexOf(u'/', above.size() - 1) + 1);
            path += u'/' + names_.value(above, name);
            if (end < 0)
                return path;
        }
    }

    // The entry that was at `original` has the name `name` now.
    void rename(const QString& original, const QString& name) { names_.insert(original, name); }

private:
    QHash<QString, QString> names_;
};

struct Staged {
    QUrl from;         // the item as the request named it
    QString original;  // its standardized path when the batch began
    QString name;      // the name it is to have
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

// Moves the staged item at `temporary` to its new name, or to the copy name
// of whatever name is free by then; the place it reached, or none.
std::optional<QUrl> settle(const QUrl& temporary, const QString& name)
{
    const QUrl wanted = fileURL(childPath(parentPath(temporary), name));
    QUrl target = wanted;
    for (;;) {
        const int error = renameWithoutReplacing(nativePath(temporary), nativePath(target));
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
    AppliedRenames applied;
    Places places;
    QList<Staged> staged;
    QSet<QString> seen;
    for (const auto& [item, name] : requests) {
        if (!isUsableName(name)) {
            applied.refused.append({item, name});
            continue;
        }
        const QString original = standardizedPath(item);
        if (seen.contains(original))
            continue;
        seen.insert(original);
        if (const std::optional<QUrl> temporary = stage(fileURL(places.present(original)))) {
            places.rename(original, lastPathComponent(*temporary));
            staged.append({item, original, name});
        }
    }

    QList<const Staged*> settled;
    QList<const Staged*> stranded;
    for (const Staged& item : staged) {
        const QUrl temporary = fileURL(places.present(item.original));
        if (const std::optional<QUrl> reached = settle(temporary, item.name)) {
            places.rename(item.original, lastPathComponent(*reached));
            settled.append(&item);
            continue;
        }
        const QString oldName = lastPathComponent(fileURL(item.original));
        if (renameWithoutReplacing(nativePath(temporary), nativePath(childPath(parentPath(temporary), oldName))) == 0)
            places.rename(item.original, oldName);
        else
            stranded.append(&item);
    }
    // Where each item is once every move is made: an item inside a folder
    // of the batch is named under the folder's final name.
    for (const Staged* item : settled)
        applied.records.append({item->from, fileURL(places.present(item->original))});
    for (const Staged* item : stranded)
        applied.stranded.append(fileURL(places.present(item->original)));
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
    // The journal's undo moves the items back one after another in the
    // order listed. An item inside a folder the same rename moved goes back
    // first, to its old name in the folder's present place, and the folder
    // after it; a batch without such items keeps its order.
    QSet<QString> renamed;
    for (const RenameRecord& record : records)
        renamed.insert(standardizedPath(record.to));
    const auto renamedAbove = [&](const RenameRecord& record) {
        qsizetype count = 0;
        for (QString path = standardizedPath(record.to); path != u'/';) {
            path = parentPath(fileURL(path));
            count += renamed.contains(path);
        }
        return count;
    };
    QList<std::pair<qsizetype, RenameRecord>> ordered;
    for (const RenameRecord& record : records)
        ordered.append({renamedAbove(record), record});
    std::ranges::stable_sort(ordered, std::greater<>(), &std::pair<qsizetype, RenameRecord>::first);
    JournalEntry entry{.kind = JournalEntry::Kind::rename};
    for (const auto& [depth, record] : ordered)
        entry.items.append({.from = childPath(parentPath(record.to), lastPathComponent(record.from)),
                            .to = standardizedPath(record.to)});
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
