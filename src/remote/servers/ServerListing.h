#pragma once

#include "core/files/FileItem.h"
#include "core/files/RemoteEntry.h"
#include "core/files/ServerLocation.h"
#include "remote/servers/RemoteClient.h"
#include "remote/servers/ServerConnection.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

// Folders on saved servers listed for tabs, transfers and deletes. Every
// call that lists talks to the server: background threads only. Failures
// are the client's RemoteError, passed on unchanged.
namespace tarnwick::ServerBrowser {

// How many files and folders one recursive listing may hold.
constexpr int kWalkLimit = 20000;

// The location's path on the server: the saved server's base folder
// joined with the path behind the server file.
QString remotePath(const Location& location);

// Refuses, with the sentence the user sees, an entry whose listed name is
// unclear; nothing else.
void refuseUnclear(const RemoteEntry& entry);

// Lists the server folder and keeps the entries as its cached listing
// (see ServerListings.h), in the server's order. A URL behind no saved
// server gives none; a failed listing keeps the cached one.
QList<RemoteEntry> list(const QUrl& folder, const Connect& connect = connection);

// The listing as the items a tab shows, each URL the folder's with the
// entry's name appended.
QList<FileItem> items(const QUrl& folder);

struct Walk {
    struct File {
        QString rel;   // relative to the walked folder
        qint64 size = 0;
        friend bool operator==(const File&, const File&) = default;
    };
    QList<File> files;
    QList<QString> folders; // breadth first, as met
};

// Everything below the remote folder `root`, breadth first; names that are
// unsafe (empty, ".", "..", with "/" or NUL) are skipped and not entered,
// and an unclear one is refused.
// More than `limit` files and folders fail with the too-many message.
Walk walk(const RemoteClient& client, const QString& root, int limit = kWalkLimit);

// Everything below a server folder by relative path (a later entry of the
// same path replaces an earlier one), with the walk's rules and limit.
QHash<QString, RemoteEntry> tree(const QUrl& folder, const Connect& connect = connection);

} // namespace tarnwick::ServerBrowser
