/*
 * Names, creates and empties the cache folder that holds members taken out of archives.
 * prepareTemporaryFolders has to succeed before anything is written there, as temporaryFolder
 * merely computes a path.
 */
#include "actions/archives/ArchiveTemporaryFolders.h"

#include "actions/archives/ArchiveError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"

namespace tarnwick::Archive {
namespace {

QString archivesFolder()
{
    return AppFolders::caches() + QStringLiteral("/Archives");
}

} // namespace

QUrl temporaryFolder(const QUrl& archive)
{
    const QString path = localPath(archive);
    QString name = path.mid(path.lastIndexOf(u'/') + 1);
    // A dot at the start is no extension, so ".zip" stays whole, and "a.tar.gz" gives "a.tar".
    // "photos.zip" and "photos.7z" share one folder, so callers must add a key of their own below
    // it.
    if (const qsizetype dot = name.lastIndexOf(u'.'); dot > 0)
        name.truncate(dot);
    return fileURL(archivesFolder() + u'/' + name);
}

void prepareTemporaryFolders()
{
    const QByteArray folder = nativePath(archivesFolder());
    if (!makePrivateFolder(folder))
        throw ArchiveError::toolFailed(
            localized(QStringLiteral("The folder “%1” isn't a private folder of yours, so no archive "
                                     "member is extracted there."))
                .arg(displayText(folder)));
}

void removeTemporaryFolders()
{
    const QString folder = archivesFolder();
    const auto status = entryStatus(nativePath(folder));
    if (!status)
        return;
    if (!status->isFolder()) {
        removeTree(nativePath(folder));
        return;
    }
    // Removes what the folder holds and leaves the folder itself standing.
    for (const QString& name : directoryContents(folder).names)
        removeTree(nativePath(folder + u'/' + name));
}

} // namespace tarnwick::Archive
