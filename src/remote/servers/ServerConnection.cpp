/*
 * Turns a saved server's file into a client that is ready to use. The record gives address and
 * scheme, the password comes from this run's memory or from the Secret Service, and the scheme
 * decides which kind of client is built. The Secret Service is read on the main thread while the
 * calling worker waits on a future, which is why the look-up must not start on the main thread.
 */
#include "remote/servers/ServerConnection.h"

#include "platform/files/NativePath.h"
#include "platform/secrets/SecretStore.h"
#include "platform/text/Localization.h"
#include "remote/servers/FTPClient.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/SFTPClient.h"
#include "remote/servers/ServerPasswords.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QThread>

#include <chrono>
#include <future>

namespace tarnwick::ServerBrowser {
namespace {

// How long a worker waits for the main thread to read the Secret Service.
constexpr std::chrono::seconds kSecretWait{10};

} // namespace

Connection connection(const QUrl& serverFile)
{
    const std::optional<ServerDisk> disk = ServerDisk::load(serverFile);
    if (!disk)
        throw RemoteError::failed(localized(QStringLiteral("This server is no longer in the list.")));
    const QString key = localPath(serverFile);
    ServerPasswords& passwords = ServerPasswords::shared();
    std::optional<QString> password = passwords.password(key);
    // The look-up runs inside `passwordOnce`, under the same file path that `password` was asked
    // for, so both work on the same entry. SFTP is left out.
    if (!password && disk->scheme != u"sftp" && disk->user)
        password = passwords.passwordOnce(key, [&] { return keychainPassword(*disk); });
    return {*disk, makeClient(*disk, password)};
}

std::shared_ptr<const RemoteClient> makeClient(const ServerDisk& disk, const std::optional<QString>& password)
{
    if (disk.scheme == u"sftp") {
        auto client = std::make_shared<SFTPClient>();
        client->host = disk.host;
        client->port = disk.port;
        client->user = disk.user;
        client->password = password;
        client->timeout = 15;
        return client;
    }
    auto client = std::make_shared<FTPClient>();
    client->host = disk.host;
    client->port = disk.port;
    client->user = disk.user;
    client->password = password;
    client->secure = disk.scheme == u"ftps";
    client->pin = disk.trusted;
    client->timeout = 20;
    return client;
}

std::optional<QString> keychainPassword(const ServerDisk& disk)
{
    if (!disk.user || disk.user->isEmpty() || *disk.user == u"anonymous")
        return std::nullopt;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() == application->thread())
        return std::nullopt;
    const ServerPasswords::Item item = ServerPasswords::keychainQuery(disk.host, *disk.user, disk.scheme, disk.port);
    // The promise is shared because the wait below can give up first. The queued call may then
    // still run and set a value, and its own copy keeps the promise alive for that.
    auto answer = std::make_shared<std::promise<std::optional<QByteArray>>>();
    std::future<std::optional<QByteArray>> answered = answer->get_future();
    QMetaObject::invokeMethod(
        application,
        [application, item, answer] {
            QCoro::connect(SecretStore::read(item.service, item.account), application,
                           [answer](const std::optional<QByteArray>& secret) { answer->set_value(secret); });
        },
        Qt::QueuedConnection);
    // Ready means a value was set or the promise was destroyed without one; in the second case
    // `get` throws, which the handler below turns into no password.
    if (answered.wait_for(kSecretWait) != std::future_status::ready)
        return std::nullopt;
    std::optional<QByteArray> secret;
    try {
        secret = answered.get();
    } catch (const std::future_error&) {
        // The application went before it answered.
        return std::nullopt;
    }
    if (!secret)
        return std::nullopt;
    // Decoding replaces invalid bytes instead of failing, so the error flag is checked after it;
    // otherwise an altered password would be sent to the server.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString password = utf8(*secret);
    if (utf8.hasError())
        return std::nullopt;
    return password;
}

} // namespace tarnwick::ServerBrowser
