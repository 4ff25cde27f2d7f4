/*
 * Works out what a file URL means when its path runs through a saved-server file. serverLocation
 * makes the split into server file and remaining path, and the other URL questions build on it.
 * Entry lookups then read the cached listings under their lock, while the remote address and the
 * display name come from the record loaded from the server file.
 */
#include "core/files/ServerLocation.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerDisk.h"
#include "core/files/ServerListings.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QFileInfo>

#include <algorithm>

namespace tarnwick::ServerBrowser {

std::optional<Location> serverLocation(const QUrl& url)
{
    // A plain text test, so a URL without the suffix is answered before the disk is asked.
    if (!url.path().contains(QStringLiteral(".vlserver")))
        return std::nullopt;
    const QStringList parts = standardizedPath(url).split(u'/', Qt::SkipEmptyParts);
    QString built;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        built += u'/' + parts[index];
        if (!parts[index].endsWith(QStringLiteral(".vlserver")))
            continue;
        const auto status = targetStatus(nativePath(built));
        if (!status || status->isFolder())
            return std::nullopt;
        // For "/Servers/Office.vlserver/projects/2024" the loop stops at index 1, and mid(2) joins
        // to "projects/2024".
        return Location{fileURL(built), parts.mid(index + 1).join(u'/')};
    }
    return std::nullopt;
}

std::optional<QString> address(const QUrl& url)
{
    const std::optional<Location> location = serverLocation(url);
    if (!location)
        return std::nullopt;
    const std::optional<ServerDisk> disk = ServerDisk::load(location->server);
    if (!disk)
        return std::nullopt;
    QStringList pieces;
    // Encoded piece by piece and joined afterwards, so the separators stay "/" while a space
    // becomes "%20" and a "%" in a name "%25".
    for (const QString& piece : location->path.split(u'/', Qt::SkipEmptyParts))
        pieces.append(QString::fromLatin1(nativePath(piece).toPercentEncoding("!$&'()*+,;=:@")));
    QString base = NetworkMount::Endpoint{disk->scheme, disk->host, disk->port, disk->user, disk->path}.address();
    if (base.endsWith(u'/'))
        base.chop(1);
    return pieces.isEmpty() ? base : base + u'/' + pieces.join(u'/');
}

bool isServerRoot(const QUrl& url)
{
    const auto location = serverLocation(url);
    return location && location->path.isEmpty();
}

bool sameServer(const QList<QUrl>& sources, const QUrl& destination)
{
    const auto target = serverLocation(destination);
    // all_of holds for an empty list, so that case has to be refused here.
    if (!target || sources.isEmpty())
        return false;
    return std::ranges::all_of(sources, [&](const QUrl& source) {
        const auto location = serverLocation(source);
        return location && location->server == target->server;
    });
}

std::optional<RemoteEntry> cachedEntry(const QUrl& url)
{
    const std::optional<Location> location = serverLocation(url);
    if (!location || location->path.isEmpty())
        return std::nullopt;
    const qsizetype slash = location->path.lastIndexOf(u'/');
    // "projects/2024" gives the parent "projects" and the name "2024"; "projects" alone has no
    // slash, so its parent is the server's base.
    const Location parent{location->server, slash < 0 ? QString() : location->path.left(slash)};
    const QString name = location->path.mid(slash + 1);
    const QString key = listingKey(parent);
    // Copied under the lock and searched outside it, so other threads need not wait for the
    // search.
    const Listings stored = listings().withLock([](const Listings& map) { return map; });
    const auto found = stored.constFind(key);
    if (found == stored.cend())
        return std::nullopt;
    for (const RemoteEntry& entry : *found) {
        if (entry.name == name)
            return entry;
    }
    return std::nullopt;
}

bool isServerFolder(const QUrl& url)
{
    // Asked first because cachedEntry has no entry for the server itself.
    if (isServerRoot(url))
        return true;
    const auto entry = cachedEntry(url);
    return entry && entry->isDirectory;
}

QString serverName(const QUrl& serverFile)
{
    if (const auto disk = ServerDisk::load(serverFile))
        return disk->host;
    return QFileInfo(displayName(serverFile)).completeBaseName();
}

} // namespace tarnwick::ServerBrowser
