#include "actions/archives/ArchiveMembers.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTemporaryFolders.h"
#include "actions/archives/Extraction.h"
#include "core/files/ArchiveSplit.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QCryptographicHash>

#include <cerrno>
#include <sys/stat.h>

namespace tarnwick::ArchiveBrowser {
namespace {

QString lastComponent(const QUrl& url)
{
    const QString path = localPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// Sixteen hexadecimal digits standing for `bytes`.
QByteArray shortKey(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(16);
}

// The key of what the archive is now: two archives of one name, or one
// archive rewritten within a second, never share it. None when the archive
// cannot be looked at.
std::optional<QByteArray> identityKey(const QUrl& archive)
{
    const QByteArray path = nativePath(archive);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    QByteArray identity = path;
    for (const qint64 number : {qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
                                qint64(status.st_mtim.tv_sec), qint64(status.st_mtim.tv_nsec)})
        identity += '\0' + QByteArray::number(number);
    return shortKey(identity);
}

PosixError folderFailure(const QByteArray& folder, int code)
{
    return PosixError(code, localized(QStringLiteral("The folder “%1” couldn't be made: %2."))
                                .arg(displayText(folder), errorReason(code)));
}

} // namespace

QUrl materialize(const QUrl& url)
{
    const auto parts = split(url);
    if (!parts || parts->second.isEmpty())
        return url;
    const auto& [archive, inner] = *parts;
    for (const QString& part : inner.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            throw Archive::UnsafeMember(lastComponent(archive), inner);
    }
    Archive::prepareTemporaryFolders();
    const auto identity = identityKey(archive);
    if (!identity)
        throw Archive::ArchiveError::notReadable(lastComponent(archive));
    const QByteArray version = nativePath(Archive::temporaryFolder(archive)) + "/@" + *identity;
    const QByteArray folder = version + '/' + shortKey(nativePath(inner));
    const QUrl target = fileURL(pathText(folder) + u'/' + inner);
    if (entryExists(target))
        return target;

    // Extracted beside its place and moved there whole, so a member that is
    // there is complete, whatever ran before or at the same time.
    if (const int error = makeFolders(version))
        throw folderFailure(version, error);
    const QByteArray staging = makeTemporaryFolder(version + "/.extracting-XXXXXX");
    if (staging.isEmpty())
        throw folderFailure(version, errno);
    try {
        Archive::extract(archive, QStringList{inner}, fileURL(staging));
        if (!entryExists(fileURL(pathText(staging) + u'/' + inner)))
            throw Archive::ArchiveError::notReadable(lastComponent(url));
        if (identityKey(archive) != identity)
            throw Archive::ArchiveError::toolFailed(
                localized(QStringLiteral("“%1” changed while “%2” was taken out of it. Try again."))
                    .arg(lastComponent(archive), lastComponent(url)));
        const int error = renameWithoutReplacing(staging, folder);
        if (error == EEXIST)
            removeTree(staging);  // another request finished it first
        else if (error != 0)
            throw folderFailure(folder, error);
    } catch (...) {
        removeTree(staging);
        throw;
    }
    return target;
}

Materialized materializeAll(const QList<QUrl>& urls)
{
    Materialized result;
    for (const QUrl& url : urls) {
        try {
            result.urls.append(materialize(url));
        } catch (const Error& error) {
            // A tool's own output spans lines; each failure stays one line
            // of the alert that lists them.
            result.failures.append(lastComponent(url) + QStringLiteral(": ") + error.message().simplified());
        }
    }
    return result;
}

} // namespace tarnwick::ArchiveBrowser
