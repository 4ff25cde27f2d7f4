#pragma once

#include "core/files/RemoteEntry.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// Folders on saved servers are addressed by file URLs that pass through the
// saved-server file as if it were a folder: ".../Servers/Office.vlserver"
// is the server's base folder, ".../Office.vlserver/projects/2024" the
// folder "projects/2024" below it. These calls tell what such a URL means.
// They look at the disk (whether the server file is there); any thread.
namespace tarnwick::ServerBrowser {

struct Location {
    QUrl server;   // the saved-server file
    QString path;  // the components after it joined by "/"; empty at the server's base

    friend bool operator==(const Location&, const Location&) = default;
};

// The standardized URL split at its first component ending in ".vlserver"
// (case-sensitive): a location when that much of the path is an existing
// entry that is not a folder (links followed); none otherwise, later
// components not examined.
std::optional<Location> serverLocation(const QUrl& url);

// Whether the URL is a saved-server file itself.
bool isServerRoot(const QUrl& url);
// The same question as the disconnect command words it.
inline bool isServerFile(const QUrl& url) { return isServerRoot(url); }

// Whether `destination` lies behind a saved-server file and every source
// behind that same file; false for an empty list.
bool sameServer(const QList<QUrl>& sources, const QUrl& destination);

// The entry of that path in its parent folder's cached listing, without
// asking the server; none for the server itself or an unlisted parent.
std::optional<RemoteEntry> cachedEntry(const QUrl& url);
// Whether a URL behind a saved server names a folder: the server's base
// always, any other path as its cached entry says (false when none is).
bool isServerFolder(const QUrl& url);

// The remote address of a URL behind a saved server, as another program
// takes it: "sftp://user@host:2222/base/remote/path" (the record's address,
// NetworkMount::Endpoint, without a trailing "/", then the path behind the
// server file, each piece's bytes percent-encoded where a URL path needs
// it). None when the URL is behind no saved server or its record cannot be
// read.
std::optional<QString> address(const QUrl& url);

// What a saved server is called in tab titles and path crumbs: the host of
// the record in `serverFile`, or, when it cannot be read, the file's name
// without its extension.
QString serverName(const QUrl& serverFile);

} // namespace tarnwick::ServerBrowser
