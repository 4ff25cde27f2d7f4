/*
 * Derives short hexadecimal keys from SHA-256, one for arbitrary bytes and one for the present
 * state of an archive file.
 */
#include "actions/archives/ArchiveVersion.h"

#include "platform/files/NativePath.h"

#include <QCryptographicHash>

#include <sys/stat.h>

namespace tarnwick::Archive {

QByteArray shortKey(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
}

std::optional<QByteArray> versionKey(const QUrl& archive)
{
    const QByteArray path = nativePath(archive);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    // A NUL goes before each number. A path cannot contain one, so neighbouring fields cannot run
    // together: 1 and 23 stay distinct from 12 and 3.
    QByteArray identity = path;
    for (const qint64 number : {qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
                                qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)})
        identity += '\0' + QByteArray::number(number);
    return shortKey(identity);
}

} // namespace tarnwick::Archive
