/*
 * Keeps saved servers as JSON files and reads them back through decode, which takes a record whole
 * or not at all. load answers from a process-wide table, while savedServers, setTrusted, save and
 * withSavedPin go to the disk. The two writers, save and setTrusted, drop the table entry after
 * the write; dropping it earlier would let a load in between put the old record back. A server's
 * fields also make its file name, which is how save and withSavedPin find the pin stored for it.
 */
#include "core/files/ServerDisk.h"

#include "platform/PosixError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"

#include <QDir>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace tarnwick {
namespace {

// A record of a few fields.
constexpr qint64 kMostRecordBytes = 1024 * 1024;

// The lock must be held for every use of the table, and callers copy records out rather than keep
// references into it.
struct LoadedServers {
    std::mutex lock;
    QHash<QString, ServerDisk> disks; // by the path of the server file
};

// Made on first use; C++ lets one thread construct a local static while others wait.
LoadedServers& loaded()
{
    static LoadedServers servers;
    return servers;
}

// A missing key and a value of another type both give none, so a number under "host" rejects the
// record but one under "user" reads as no user.
std::optional<QString> text(const QJsonObject& object, const char* key)
{
    const QJsonValue value = object.value(QLatin1StringView(key));
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Goes past the table to the file itself; a failed read and undecodable content look the same to
// the caller.
std::optional<ServerDisk> read(const QByteArray& path)
{
    const WholeFile file = readWholeFile(path, kMostRecordBytes);
    return file.error == 0 ? ServerDisk::decode(file.content) : std::nullopt;
}

} // namespace

std::optional<ServerDisk> ServerDisk::decode(const QByteArray& json)
{
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const auto scheme = text(object, "scheme");
    const auto host = text(object, "host");
    const auto path = text(object, "path");
    if (!scheme || !host || !path)
        return std::nullopt;
    ServerDisk disk{*scheme, *host, std::nullopt, text(object, "user"), *path, std::nullopt};
    if (const QJsonValue port = object.value(QStringLiteral("port")); port.isDouble()) {
        const double number = port.toDouble();
        if (number != double(int(number)))
            return std::nullopt;
        disk.port = int(number);
    } else if (!port.isUndefined() && !port.isNull()) {
        // A port of another type, such as "21" in quotes, rejects the whole record, while a
        // missing or null one means unset.
        return std::nullopt;
    }
    if (const QJsonValue trusted = object.value(QStringLiteral("trusted")); trusted.isObject()) {
        const auto key = text(trusted.toObject(), "key");
        const auto fingerprint = text(trusted.toObject(), "fingerprint");
        // A pin with half its fields rejects the record instead of loading the server as if it had
        // no pin.
        if (!key || !fingerprint)
            return std::nullopt;
        disk.trusted = CertificatePin{*key, *fingerprint};
    } else if (!trusted.isUndefined() && !trusted.isNull()) {
        return std::nullopt;
    }
    return disk;
}

std::optional<ServerDisk> ServerDisk::load(const QUrl& file)
{
    const QString key = localPath(file);
    LoadedServers& servers = loaded();
    {
        const std::lock_guard guard(servers.lock);
        if (const auto found = servers.disks.constFind(key); found != servers.disks.cend())
            return *found;
    }
    // The file is read with the lock released, so a slow disk does not hold up lookups of other
    // servers. Two threads may read the same file at once; the later insert replaces the earlier.
    const std::optional<ServerDisk> disk = read(nativePath(file));
    if (disk) {
        const std::lock_guard guard(servers.lock);
        servers.disks.insert(key, *disk);
    }
    return disk;
}

QList<std::pair<ServerDisk, QUrl>> ServerDisk::savedServers()
{
    const QString folder = serversFolder();
    QStringList names = directoryContents(folder).names;
    // Plain QString order goes by character code, so upper-case letters come before lower-case
    // ones.
    std::sort(names.begin(), names.end());
    QList<std::pair<ServerDisk, QUrl>> servers;
    for (const QString& name : names) {
        if (!name.endsWith(QStringLiteral(".vlserver")))
            continue;
        const QString path = folder + u'/' + name;
        if (auto disk = read(nativePath(path)))
            servers.append({*disk, fileURL(path)});
    }
    return servers;
}

QByteArray ServerDisk::encode() const
{
    // QJsonObject keeps its keys sorted, which is the file's order.
    QJsonObject object{{QStringLiteral("scheme"), scheme}, {QStringLiteral("host"), host},
                       {QStringLiteral("path"), path}};
    if (port)
        object.insert(QStringLiteral("port"), *port);
    if (user)
        object.insert(QStringLiteral("user"), *user);
    if (trusted) {
        object.insert(QStringLiteral("trusted"), QJsonObject{{QStringLiteral("key"), trusted->key},
                                                             {QStringLiteral("fingerprint"), trusted->fingerprint}});
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

void ServerDisk::setTrusted(const std::optional<CertificatePin>& pin, const QUrl& file)
{
    // Starting from the file rather than the table keeps other fields that changed on disk since
    // the last load.
    std::optional<ServerDisk> disk = read(nativePath(file));
    if (!disk)
        return;
    disk->trusted = pin;
    JsonFile(localPath(file), QStringLiteral(".bad-")).save(QJsonDocument::fromJson(disk->encode()));
    LoadedServers& servers = loaded();
    const std::lock_guard guard(servers.lock);
    servers.disks.remove(localPath(file));
}

std::optional<ServerDisk> ServerDisk::fromEndpoint(const NetworkMount::Endpoint& endpoint)
{
    static const QStringList schemes = {QStringLiteral("ftp"), QStringLiteral("ftps"), QStringLiteral("sftp")};
    if (!schemes.contains(endpoint.scheme) || endpoint.host.isEmpty())
        return std::nullopt;
    ServerDisk disk{endpoint.scheme, endpoint.host, endpoint.port, endpoint.user, endpoint.path, std::nullopt};
    if (disk.user && disk.user->isEmpty())
        disk.user.reset();
    if (disk.path == u"/")
        disk.path.clear();
    return disk;
}

QString ServerDisk::fileName() const
{
    QString name = NetworkMount::Endpoint{scheme, host, port, user, path}.address();
    name.replace(QStringLiteral("://"), QStringLiteral(" "));
    // The characters some file systems or the desktop refuse in names.
    for (const QChar character : QStringLiteral("/:\\?*\"<>|"))
        name.replace(character, u'_');
    return name + QStringLiteral(".vlserver");
}

QUrl ServerDisk::save() const
{
    const QString folder = serversFolder();
    // mkpath reports only success or failure, so errno is cleared first to keep an older error
    // from being taken for this one; EACCES fills in when no code was set.
    errno = 0;
    if (!QDir().mkpath(folder)) {
        const int code = errno != 0 ? errno : EACCES;
        throw PosixError(code, errorReason(code));
    }
    const QString target = folder + u'/' + fileName();
    ServerDisk copy = *this;
    if (!copy.trusted) {
        // The old file has to be read before saveBytes replaces it, or its pin would be lost.
        if (const auto saved = read(nativePath(target)))
            copy.trusted = saved->trusted;
    }
    JsonFile(target, QStringLiteral(".bad-")).saveBytes(copy.encode());
    LoadedServers& servers = loaded();
    const std::lock_guard guard(servers.lock);
    servers.disks.remove(target);
    return fileURL(target);
}

// Writes nothing. The pin is looked up by fileName(), so ports 21 and 2121 on one host have
// separate files and separate pins.
ServerDisk ServerDisk::withSavedPin() const
{
    if (trusted)
        return *this;
    ServerDisk disk = *this;
    if (const auto saved = read(nativePath(serversFolder() + u'/' + fileName())))
        disk.trusted = saved->trusted;
    return disk;
}

QString ServerDisk::serversFolder()
{
    return AppFolders::applicationDataPath() + QStringLiteral("/Servers");
}

} // namespace tarnwick
