#pragma once

#include "core/files/RemoteEntry.h"
#include "core/files/ServerLocation.h"
#include "platform/Lockbox.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

// The latest listing of every server folder listed during this run, which
// lets menus, drags and file lists ask about server items without the
// network. Never saved.
namespace tarnwick::ServerBrowser {

using Listings = QHash<QString, QList<RemoteEntry>>;

// The one cache of the process, made empty on first use. Hold its lock only
// to copy, store or remove one key.
Lockbox<Listings>& listings();

// A folder's key: the server file's path, a line feed, the location's path.
QString listingKey(const Location& folder);

// Drops the folder's listing (its subfolders' stay); nothing for a URL
// behind no saved server.
void forgetListing(const QUrl& folder);

} // namespace tarnwick::ServerBrowser
