/*
 * Walks folder trees and reduces them to sizes, dates and kinds, keyed by path relative to the
 * root. inventory resolves the root, filters hidden items and records each remaining entry,
 * handing packages to stampOf, which condenses a tree into one size and date. looksUnreadable
 * repeats the walk with the same root and hidden rule, then checks an empty result against a plain
 * directory listing.
 */
#include "files/compare/FolderInventory.h"

#include "core/files/FolderPaths.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderWalk.h"
#include "platform/files/HiddenNames.h"
#include "platform/files/NativePath.h"

namespace tarnwick::FolderCompare {
namespace {

QByteArray resolvedRoot(const QUrl& root)
{
    return canonicalPath(nativePath(standardizedFileURL(root)));
}

FolderStamp stampOf(const QByteArray& folder)
{
    FolderStamp stamp;
    const auto newer = [&](const std::optional<qint64>& date) {
        if (date && (!stamp.modified || *date > *stamp.modified))
            stamp.modified = date;
    };
    const int error = walkFolders(folder, [&](const WalkEntry& entry) {
        const EntryStatus* status = entry.status();
        // An entry without a status adds nothing. Subfolder dates are left out on purpose of the
        // rule: only files and links reach newer().
        if (status && status->type == EntryStatus::Type::file) {
            stamp.bytes += status->size;
            newer(status->modified);
        } else if (status && status->type == EntryStatus::Type::link) {
            newer(status->modified);
        }
        return TreeStep::goOn;
    });
    // An error from the walk discards the partial sum: the result has 0 bytes and no date.
    if (error != 0)
        return {};
    if (!stamp.modified) {
        if (const std::optional<EntryStatus> own = entryStatus(folder))
            stamp.modified = own->modified;
    }
    return stamp;
}

} // namespace

Inventory inventory(const QUrl& root, bool includeHidden, QStringList* unreadable)
{
    Inventory items;
    const QByteArray resolved = resolvedRoot(root);
    if (resolved.isEmpty()) {
        if (unreadable)
            unreadable->append(QString());
        return items;
    }
    // The length to cut from each path, separator included. For "/data" it is 6, so "/data/a/b"
    // becomes "a/b"; a root of "/" already ends in the separator and gives 1.
    const qsizetype prefix = resolved.endsWith('/') ? resolved.size() : resolved.size() + 1;
    const auto relativeOf = [&](const WalkEntry& entry) {
        return pathText(QByteArrayView(entry.path()).sliced(prefix));
    };
    HiddenNames hidden;
    const auto left = [&](const WalkEntry& folder, int error) {
        if (error != 0 && unreadable)
            unreadable->append(relativeOf(folder));
    };
    const int rootError = walkFolders(resolved, [&](const WalkEntry& entry) {
        if (!includeHidden && hidden.isHidden(entry.path()))
            return TreeStep::skipFolder;
        const QString relative = relativeOf(entry);
        // Stored as a non-folder with its summed size, so compare treats the package as a file.
        // stampOf applies no hidden rule, so hidden files inside count even without includeHidden.
        // Skipping the folder keeps its contents from also appearing as items.
        if (entry.isFolder() && isPackageName(pathText(entry.name()))) {
            const FolderStamp stamp = stampOf(entry.path());
            items.insert(relative, {stamp.bytes, stamp.modified, false});
            return TreeStep::skipFolder;
        }
        InventoryItem item;
        if (const EntryStatus* status = entry.status()) {
            item.size = status->size;
            item.modified = status->modified;
            item.isDirectory = status->isFolder();
            item.isOther = status->type == EntryStatus::Type::link || status->type == EntryStatus::Type::other;
        } else {
            // Without a status the item is still recorded, so that the other side does not see it
            // as missing.
            item.isOther = true;
        }
        items.insert(relative, item);
        return TreeStep::goOn;
    }, left);
    // Items gathered before the error are still returned; the empty path tells the caller that the
    // list may be incomplete.
    if (rootError != 0 && unreadable)
        unreadable->append(QString());
    return items;
}

bool looksUnreadable(const QUrl& folder, bool includeHidden)
{
    const QByteArray resolved = resolvedRoot(folder);
    if (resolved.isEmpty())
        return true;
    HiddenNames hidden;
    bool found = false;
    // The walk's error is not needed here: when nothing was found, the listing below decides.
    walkFolders(resolved, [&](const WalkEntry& entry) {
        if (!includeHidden && hidden.isHidden(entry.path()))
            return TreeStep::skipFolder;
        found = true;
        return TreeStep::stop;
    });
    if (found)
        return false;
    const DirectoryContents listing = directoryContents(pathText(resolved));
    if (listing.error != 0)
        return true;
    const QByteArray prefix = resolved.endsWith('/') ? resolved : resolved + '/';
    // The walk found nothing, so a visible name in the listing is an item it failed to report.
    // Names are joined to the folder because isHidden takes a full path.
    for (const QString& name : listing.names)
        if (includeHidden || !hidden.isHidden(prefix + nativePath(name)))
            return true;
    return false;
}

FolderStamp folderStamp(const QUrl& folder)
{
    return stampOf(nativePath(standardizedFileURL(folder)));
}

} // namespace tarnwick::FolderCompare
