/*
 * Lists server folders, either one level for a pane or everything below a folder. A single listing
 * goes from the client into the shared store of listings, where look-ups such as `cachedEntry`
 * belong, and `items` turns it into file items. The recursive listings share one walk that
 * collects entries through a callback; they bypass the store and fail as a whole when there are
 * too many entries.
 */
#include "remote/servers/ServerListing.h"

#include "core/files/ArchiveEntry.h"
#include "core/files/ServerDisk.h"
#include "core/files/ServerListings.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/servers/ListingFormats.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/RemotePath.h"
#include "remote/servers/ServerConnection.h"

#include <functional>

namespace tarnwick::ServerBrowser {
namespace {

RemoteError tooMany(int limit)
{
    return RemoteError::failed(localizedNumbers(
        QStringLiteral("This folder holds more than %lld items — too many for one go. Work with its subfolders one "
                       "at a time."),
        {qint64(limit)}));
}

// The breadth-first walk both recursive listings share: `record` is handed
// each safe entry with its relative path and answers how many entries are
// recorded so far.
void walkFolders(const RemoteClient& client, const QString& root, int limit,
                 const std::function<qsizetype(const QString&, const RemoteEntry&)>& record)
{
    // Paths are relative to `root`, so the empty one stands for the root itself. The queue grows
    // while it is being worked through, which is why the loop uses an index and `rel` is a copy:
    // an append may move the elements and would leave a reference dangling.
    QList<QString> queue = {QString()};
    for (qsizetype next = 0; next < queue.size(); ++next) {
        const QString rel = queue[next];
        for (const RemoteEntry& entry : client.list(tarnwick::remotePath(root, rel))) {
            // Unsafe names are skipped silently, and a folder with such a name is not entered.
            // This comes before the check for unclear names, which would end the whole walk.
            if (!isSafeName(entry.name))
                continue;
            refuseUnclear(entry);
            const QString path = rel.isEmpty() ? entry.name : rel + u'/' + entry.name;
            if (entry.isDirectory)
                queue.append(path);
            // The entry is recorded first and counted after, so exactly `limit` entries are
            // allowed: with a limit of 2, the third one throws.
            if (record(path, entry) > limit)
                throw tooMany(limit);
        }
    }
}

} // namespace

void refuseUnclear(const RemoteEntry& entry)
{
    if (entry.unclear)
        throw RemoteError::failed(
            localized(QStringLiteral("The server lists “%1” in a form that could stand for another name, so nothing "
                                     "was done with it. Rename it on the server another way first."))
                .arg(displayText(nativePath(entry.name))));
}

QString remotePath(const Location& location)
{
    // The record is loaded at each call. When it cannot be loaded, the base path is empty and only
    // the location's own path is left.
    const std::optional<ServerDisk> disk = ServerDisk::load(location.server);
    return tarnwick::remotePath(disk ? disk->path : QString(), location.path);
}

QList<RemoteEntry> list(const QUrl& folder, const Connect& connect)
{
    const std::optional<Location> location = serverLocation(folder);
    if (!location)
        return {};
    const Connection server = connect(location->server);
    QList<RemoteEntry> entries =
        server.client->list(remotePath(*location));
    const QString key = listingKey(*location);
    // The client has already answered by now, so the lock is held for the insert alone and not
    // during network traffic. An error thrown by the client leaves the stored listing as it was.
    listings().withLock([&](Listings& stored) { stored.insert(key, entries); });
    return entries;
}

QList<FileItem> items(const QUrl& folder)
{
    const QList<RemoteEntry> entries = list(folder);
    // The trailing slash is removed because one is added before each name; otherwise the paths
    // would hold two in a row.
    const QString base = localPath(folder.adjusted(QUrl::StripTrailingSlash));
    QList<FileItem> result;
    result.reserve(entries.size());
    ContentTypes types;
    for (const RemoteEntry& entry : entries) {
        const Archive::Entry described{entry.name, entry.isDirectory ? 0 : entry.size, entry.isDirectory,
                                       entry.modified};
        result.append(
            FileItem(described, fileURL(base + u'/' + entry.name), described.size, entry.isLink, types));
    }
    return result;
}

Walk walk(const RemoteClient& client, const QString& root, int limit)
{
    Walk found;
    walkFolders(client, root, limit, [&](const QString& path, const RemoteEntry& entry) {
        if (entry.isDirectory)
            found.folders.append(path);
        else
            found.files.append({path, entry.size});
        // Files and folders both count towards the limit, so a tree of empty folders can reach it
        // too. The root is in neither list; a caller that wants it adds it, as `remove` does.
        return found.files.size() + found.folders.size();
    });
    return found;
}

QHash<QString, RemoteEntry> tree(const QUrl& folder, const Connect& connect)
{
    const std::optional<Location> location = serverLocation(folder);
    if (!location)
        return {};
    const Connection server = connect(location->server);
    QHash<QString, RemoteEntry> entries;
    walkFolders(*server.client, remotePath(*location), kWalkLimit,
                [&](const QString& path, const RemoteEntry& entry) {
                    // The key is the path relative to `folder`, such as "sub/a.txt". A path listed
                    // twice keeps its last entry and counts once towards the limit.
                    entries.insert(path, entry);
                    return entries.size();
                });
    return entries;
}

} // namespace tarnwick::ServerBrowser
