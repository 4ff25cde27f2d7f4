/*
 * Carries out delete, move, new folder and rename on a server through its client. Each operation
 * turns the URL into a server and a path within it, connects, and passes full remote paths to the
 * client. Delete, move and rename list the affected folder on the server before changing anything
 * in it, since the stored listing may be out of date. After a change the stored listing of the
 * parent folder is dropped.
 */
#include "remote/servers/ServerFileOperations.h"

#include "core/files/FolderPaths.h"
#include "core/files/ServerListings.h"
#include "core/files/ServerLocation.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/RemotePath.h"
#include "remote/servers/ServerListing.h"

#include <QSet>

#include <algorithm>

namespace tarnwick::ServerBrowser {
namespace {

// A path without a slash lies directly in the server's starting folder, whose relative path is
// empty: "docs/a.txt" gives "docs", "a.txt" gives "".
QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

// Works without a slash too: `lastIndexOf` then answers -1, so the text is taken from 0, which is
// the whole path.
QString nameIn(const QString& path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

QUrl parentURL(const QUrl& url)
{
    return fileURL(parentPath(url));
}

// The entry the server now lists under `name` in `folder`.
std::optional<RemoteEntry> listedNow(const RemoteClient& client, const QString& folder, const QString& name)
{
    const QList<RemoteEntry> entries = client.list(folder);
    const auto found
        = std::find_if(entries.begin(), entries.end(), [&](const RemoteEntry& entry) { return entry.name == name; });
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

// Names are compared exactly, letter case included, so "A.txt" does not count as taken when the
// folder holds "a.txt".
QSet<QString> namesIn(const RemoteClient& client, const QString& folder)
{
    QSet<QString> names;
    for (const RemoteEntry& entry : client.list(folder))
        names.insert(entry.name);
    return names;
}

void refuseTaken(const QString& name)
{
    throw RemoteError::failed(
        localized(QStringLiteral("“%1” already exists in that folder on the server.")).arg(name));
}

void refuseName(const QString& name)
{
    if (!isUsableName(name))
        throw RemoteError::failed(localized(QStringLiteral("“%1” can't be used as a name on the server.")).arg(name));
}

} // namespace

// "a/b/c" has depth 3 and comes before "a" with depth 1. Paths of equal depth answer false both
// ways, as a sort needs, and the stable sort leaves them in the order of the walk.
bool byDepth(const QString& a, const QString& b)
{
    const auto depth = [](const QString& path) { return path.split(u'/', Qt::SkipEmptyParts).size(); };
    return depth(a) > depth(b);
}

void remove(const QList<QUrl>& urls, const Connect& connect)
{
    for (const QUrl& url : urls) {
        const std::optional<Location> location = serverLocation(url);
        if (!location || location->path.isEmpty())
            continue;
        const Connection connected = connect(location->server);
        const RemoteClient& client = *connected.client;
        const QString remote = remotePath(*location);
        // What the stored listing knows of the item. Without an entry there is no earlier kind to
        // compare with, and the check further down is passed over.
        const std::optional<RemoteEntry> cached = cachedEntry(url);
        const bool isFolder = isServerFolder(url);

        // The question named what the listing held; what goes must still be
        // that, not something put in its place since.
        const QString name = nameIn(location->path);
        const std::optional<RemoteEntry> now
            = listedNow(client, remotePath(Location{location->server, parentOf(location->path)}), name);
        if (!now)
            throw RemoteError::notFound(name);
        // An ambiguous name is refused before any path is built from it for deletion, since that
        // path could lead to another item.
        refuseUnclear(*now);
        if (cached && now->isDirectory != cached->isDirectory)
            throw RemoteError::failed(
                localized(QStringLiteral("“%1” changed on the server since it was listed; it was not deleted."))
                    .arg(name));

        // The order matters, because servers commonly refuse to remove a folder that still holds
        // something: files first, then folders from the deepest up, then the item itself. For "x"
        // holding "a/b/f" the list is x/a/b/f, x/a/b, x/a, x. The walk finishes before
        // `client.remove` is called, so a folder over the limit is refused with nothing of it
        // deleted.
        QList<RemoteClient::Item> items;
        if (isFolder) {
            const Walk walked = walk(client, remote, kWalkLimit);
            for (const Walk::File& file : walked.files)
                items.append({tarnwick::remotePath(remote, file.rel), false});
            QList<QString> folders = walked.folders;
            std::stable_sort(folders.begin(), folders.end(), byDepth);
            for (const QString& folder : std::as_const(folders))
                items.append({tarnwick::remotePath(remote, folder), true});
            items.append({remote, true});
        } else {
            items.append({remote, false});
        }
        client.remove(items);
        forgetListing(parentURL(url));
    }
}

void move(const QList<QUrl>& urls, const QUrl& into, const Connect& connect)
{
    const std::optional<Location> destination = serverLocation(into);
    if (!destination)
        return;
    const Connection connected = connect(destination->server);
    const RemoteClient& client = *connected.client;
    const QString target = remotePath(*destination);
    // Whatever the server's rename would do to a name that is taken, a move
    // never replaces what the folder holds.
    QSet<QString> taken = namesIn(client, target);
    for (const QUrl& url : urls) {
        const std::optional<Location> location = serverLocation(url);
        // One connection serves the whole move, and a rename works only within a server, so items
        // of another server are passed over.
        if (!location || location->server != destination->server || location->path.isEmpty())
            continue;
        const QString name = lastPathComponent(url);
        const QString from = remotePath(*location);
        const std::optional<RemoteEntry> now
            = listedNow(client, remotePath(Location{location->server, parentOf(location->path)}), name);
        if (!now)
            throw RemoteError::notFound(name);
        refuseUnclear(*now);
        // An item that already lies in the destination is refused here too, because its own name
        // is in the list.
        if (taken.contains(name))
            refuseTaken(name);
        client.rename(from, tarnwick::remotePath(target, name));
        // The destination is listed just once, so each name that arrives is added by hand. When
        // "a/x" and "b/x" are moved together, the second is refused instead of landing on the
        // first.
        taken.insert(name);
        forgetListing(parentURL(url));
    }
    forgetListing(into);
}

QUrl makeFolder(const QUrl& in, const QString& name, const Connect& connect)
{
    const std::optional<Location> location = serverLocation(in);
    if (!location)
        throw RemoteError::failed(localized(QStringLiteral("Not a server folder.")));
    // Checked before connecting, so an unusable name costs no connection and never becomes part of
    // a remote path.
    refuseName(name);
    const Connection connected = connect(location->server);
    connected.client->makeFolder(tarnwick::remotePath(remotePath(*location), name));
    forgetListing(in);
    return childURL(in, name);
}

QUrl rename(const QUrl& url, const QString& name, const Connect& connect)
{
    const std::optional<Location> location = serverLocation(url);
    if (!location || location->path.isEmpty())
        throw RemoteError::failed(localized(QStringLiteral("Can’t rename the server itself.")));
    refuseName(name);
    if (const std::optional<RemoteEntry> cached = cachedEntry(url))
        refuseUnclear(*cached);
    const Connection connected = connect(location->server);
    const RemoteClient& client = *connected.client;
    const Location parent{location->server, parentOf(location->path)};
    const QString folder = remotePath(parent);
    // The folder's names include the item's present one, so renaming "a.txt" to "a.txt" is refused
    // as taken. A change of letter case alone passes unless that spelling is listed as well.
    if (namesIn(client, folder).contains(name))
        refuseTaken(name);
    client.rename(remotePath(*location), tarnwick::remotePath(folder, name));
    forgetListing(parentURL(url));
    return childURL(parentURL(url), name);
}

} // namespace tarnwick::ServerBrowser
