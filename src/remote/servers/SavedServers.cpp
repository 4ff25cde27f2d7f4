/*
 * Removes a saved server together with what this program holds for it. The record is decoded
 * before the file goes to the Trash, because its host, port, user and scheme are still needed
 * afterwards to find the password in the Secret Service. A file that cannot be read or decoded is
 * still put in the Trash and its remembered password dropped; only the steps that need the record
 * are left out.
 */
#include "remote/servers/SavedServers.h"

#include "core/files/ServerDisk.h"
#include "platform/Error.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/secrets/SecretStore.h"
#include "platform/threads/WorkPool.h"
#include "platform/trash/Trash.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerPasswords.h"

#include <QCoreApplication>
#include <QtConcurrent/QtConcurrentRun>

namespace tarnwick::SavedServers {
namespace {

constexpr qint64 kMostRecordBytes = 1024 * 1024;

} // namespace

void forget(const QUrl& serverFile)
{
    // Read anew, not from the cache: what the file holds now decides.
    const WholeFile file = readWholeFile(nativePath(serverFile), kMostRecordBytes);
    const std::optional<ServerDisk> disk = file.error == 0 ? ServerDisk::decode(file.content) : std::nullopt;
    if (disk && disk->scheme == u"sftp") {
        SFTPClient client;
        client.host = disk->host;
        client.port = disk->port;
        client.user = disk->user;
        client.timeout = 15;
        // ssh's own 5-second limit bounds it; nobody waits for it.
        (void)QtConcurrent::run(&workPool(), [client] { client.closeSharedConnection(); });
    }
    try {
        trashItemReturningURL(serverFile);
    } catch (const Error&) {
        // The password goes all the same.
    }
    ServerPasswords::shared().forget(localPath(serverFile));
    // The entry's service and account are built from host, user, scheme and port, so without a
    // user there is nothing to look up. The application object is the context of the asynchronous
    // removal, hence the check that it exists.
    if (disk && disk->user && QCoreApplication::instance()) {
        const ServerPasswords::Item item =
            ServerPasswords::keychainQuery(disk->host, *disk->user, disk->scheme, disk->port);
        QCoro::connect(SecretStore::remove(item.service, item.account), QCoreApplication::instance(), [] {});
    }
}

} // namespace tarnwick::SavedServers
