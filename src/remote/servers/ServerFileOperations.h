#pragma once

#include "remote/servers/ServerConnection.h"

#include <QList>
#include <QString>
#include <QUrl>

// The server side of delete, move, new folder and rename in a pane on a
// saved server. Each call connects, has the client do the work, and drops
// the listings of the folders it changed, so their next listing asks the
// server. Synchronous: background threads only. Failures are RemoteError;
// what was done before one stays done.
//
// What a listing showed is checked again on the server first: an item to
// delete or move must still be there as the same kind of item, and a move
// or rename never lands on a name the server folder already holds.
namespace tarnwick::ServerBrowser {

// Whether `a` has more path pieces than `b` (empty pieces not counted):
// folders sorted by it are deleted deepest first.
bool byDepth(const QString& a, const QString& b);

// Deletes each item for good (a folder with everything below it), in
// order; the server itself and URLs behind no saved server are skipped.
void remove(const QList<QUrl>& urls, const Connect& connect = connection);

// Moves each item of the destination's server into the folder; items of
// other servers and the server itself are skipped.
void move(const QList<QUrl>& urls, const QUrl& into, const Connect& connect = connection);

// Makes the folder `name` in the server folder and answers its URL.
QUrl makeFolder(const QUrl& in, const QString& name, const Connect& connect = connection);

// Renames the item in its folder and answers its new URL.
QUrl rename(const QUrl& url, const QString& name, const Connect& connect = connection);

} // namespace tarnwick::ServerBrowser
