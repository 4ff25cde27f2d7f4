/*
 * Moves extracted items out of a staging folder by renaming them. flatten goes down the wanted
 * number of folder levels, makes the destination and hands each remaining entry to merge. merge
 * calls itself where a folder meets a folder and otherwise ends in moveToFreeName. The renamed
 * pairs are gathered on the way back up, but an exception discards them while the moves already
 * done stay.
 */
#include "actions/archives/StagedOutput.h"

#include "actions/archives/ArchiveNames.h"
#include "platform/PosixError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <cerrno>

namespace tarnwick::ArchiveEngines {
namespace {

const QString kMacMetadata = QStringLiteral("__MACOSX");

QString shownName(const QUrl& url)
{
    const QByteArray path = nativePath(url);
    return displayText(path.mid(path.lastIndexOf('/') + 1));
}

PosixError failure(const QString& sentence, const QUrl& item, int code)
{
    // Both values go into one arg call, so a "%2" inside an item's name is not taken for the place
    // of the reason.
    return PosixError(code, localized(sentence).arg(shownName(item), errorReason(code)));
}

QUrl child(const QUrl& folder, const QString& name)
{
    return fileURL(localPath(folder) + u'/' + name);
}

// Gives a finished list of names, so callers can move entries out of the folder while they go
// through it.
QStringList contents(const QUrl& folder)
{
    const DirectoryContents listed = directoryContents(localPath(folder));
    if (listed.error != 0)
        throw failure(QStringLiteral("The extracted folder “%1” couldn't be read: %2."), folder,
                      listed.error);
    return listed.names;
}

// Moves `item` to a free name beside `wanted`; exclusive, so an entry that
// appears meanwhile is never replaced, and the next free name is tried.
QUrl moveToFreeName(const QUrl& item, const QUrl& wanted)
{
    for (;;) {
        const QUrl target = Archive::uniqueURL(wanted);
        const int error = renameItem(nativePath(item), nativePath(target), true);
        if (error == 0)
            return target;
        if (error != EEXIST)
            throw failure(QStringLiteral("The extracted item “%1” couldn't be moved into place: %2."),
                          item, error);
    }
}

} // namespace

QList<QUrl> subfolders(const QUrl& folder)
{
    QList<QUrl> folders;
    const DirectoryContents listed = directoryContents(localPath(folder));
    if (listed.error != 0)
        return folders;
    for (const QString& name : listed.names) {
        if (name == kMacMetadata)
            continue;
        const QUrl url = child(folder, name);
        const auto status = entryStatus(nativePath(url));
        if (status && status->isFolder())
            folders.append(url);
    }
    return folders;
}

QList<Renamed> merge(const QUrl& item, const QUrl& destination)
{
    const auto existing = entryStatus(nativePath(destination));
    if (!existing) {
        const QUrl placed = moveToFreeName(item, destination);
        // The name was free a moment ago, but another entry may have taken it before the rename;
        // then the item landed elsewhere and is reported like any other clash.
        if (placed == destination)
            return {};
        return {{destination, placed}};
    }
    const auto source = entryStatus(nativePath(item));
    // The children are moved one by one, and the emptied source folder itself stays in staging.
    if (existing->isFolder() && source && source->isFolder()) {
        QList<Renamed> renamed;
        for (const QString& name : contents(item))
            renamed += merge(child(item, name), child(destination, name));
        return renamed;
    }
    return {{destination, moveToFreeName(item, destination)}};
}

QList<Renamed> flatten(const QUrl& staging, const QUrl& destination, int levels)
{
    QList<QUrl> folders{staging};
    // With 1 level, "top/a.txt" in staging arrives as "a.txt"; with 0 the staging folder's own
    // entries are moved.
    for (int level = 0; level < levels; ++level) {
        QList<QUrl> deeper;
        for (const QUrl& folder : folders)
            deeper += subfolders(folder);
        folders = deeper;
    }
    if (const int error = makeFolders(nativePath(destination)); error != 0)
        throw failure(QStringLiteral("The folder “%1” couldn't be made: %2."), destination, error);
    QList<Renamed> renamed;
    // Several folders can remain after the descent, and all of them pour into the same
    // destination. If "x" and "y" both hold "a.txt", the second one meets the first there and
    // takes a free name.
    for (const QUrl& folder : folders) {
        for (const QString& name : contents(folder)) {
            if (name != kMacMetadata)
                renamed += merge(child(folder, name), child(destination, name));
        }
    }
    return renamed;
}

} // namespace tarnwick::ArchiveEngines
