/*
 * Shares one locked map of folder listings across the process, with listingKey naming the entry
 * that forgetListing drops.
 */
#include "core/files/ServerListings.h"

#include "platform/files/NativePath.h"

namespace tarnwick::ServerBrowser {

Lockbox<Listings>& listings()
{
    static Lockbox<Listings> cache{{}};
    return cache;
}

QString listingKey(const Location& folder)
{
    return localPath(folder.server) + u'\n' + folder.path;
}

void forgetListing(const QUrl& folder)
{
    if (const auto location = serverLocation(folder)) {
        // Built before locking, so the lock covers only the removal.
        const QString key = listingKey(*location);
        listings().withLock([&](Listings& stored) { stored.remove(key); });
    }
}

} // namespace tarnwick::ServerBrowser
