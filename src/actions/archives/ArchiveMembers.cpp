/*
 * Turns URLs that point inside an archive into real files in a cache. The cache path is built from
 * a key of the archive's state and a key of the member's path, so a rewritten archive leads to a
 * new folder instead of stale contents. A member is unpacked into a staging folder and published
 * by a single rename, which is what lets the early existence check trust whatever it finds. The
 * batch form runs the same steps for each URL and turns failures into text.
 */
#include "actions/archives/ArchiveMembers.h"

#include "actions/archives/ArchiveError.h"
#include "actions/archives/ArchiveTemporaryFolders.h"
#include "actions/archives/ArchiveVersion.h"
#include "actions/archives/Extraction.h"
#include "core/files/ArchiveSplit.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <cerrno>

namespace tarnwick::ArchiveBrowser {
namespace {

QString lastComponent(const QUrl& url)
{
    const QString path = localPath(url);
    return path.mid(path.lastIndexOf(u'/') + 1);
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
    // Checked before the path is joined into a cache path: a ".." would lead out of the member's
    // folder, and "a//b" fails too because it splits into an empty part.
    for (const QString& part : inner.split(u'/')) {
        if (part.isEmpty() || part == u"." || part == u"..")
            throw Archive::UnsafeMember(lastComponent(archive), inner);
    }
    Archive::prepareTemporaryFolders();
    // Taken before extraction and compared again afterwards, so the key in the folder's name
    // matches the contents put there.
    const auto identity = Archive::versionKey(archive);
    if (!identity)
        throw Archive::ArchiveError::notReadable(lastComponent(archive));
    const QByteArray version = nativePath(Archive::temporaryFolder(archive)) + "/@" + *identity;
    const QByteArray folder = version + '/' + Archive::shortKey(nativePath(inner));
    const QUrl target = fileURL(pathText(folder) + u'/' + inner);
    if (entryExists(target))
        return target;

    // Extracted beside its place and moved there whole, so a member that is
    // there is complete, whatever ran before or at the same time.
    if (const int error = makeFolders(version))
        throw folderFailure(version, error);
    // Staging lies in the same version folder as the final place, so the rename stays within one
    // file system.
    const QByteArray staging = makeTemporaryFolder(version + "/.extracting-XXXXXX");
    if (staging.isEmpty())
        throw folderFailure(version, errno);
    try {
        Archive::extract(archive, QStringList{inner}, fileURL(staging));
        if (!entryExists(fileURL(pathText(staging) + u'/' + inner)))
            throw Archive::ArchiveError::notReadable(lastComponent(url));
        // An archive rewritten midway would otherwise leave new contents under the old key. One
        // that has vanished gives no key, which also differs.
        if (Archive::versionKey(archive) != identity)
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
