/*
 * Recognises cloud folders by path text alone, without touching the disk. isCloudFolder tries the
 * sync clients' folders in the home folder first, then the GVfs mounts whose name
 * gvfsCloudProvider knows.
 */
#include "core/listing/CloudFolders.h"

#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"

#include <QDir>

#include <unistd.h>

namespace tarnwick {

QStringList cloudFolderNames()
{
    return {QStringLiteral("Dropbox"), QStringLiteral("Google Drive"), QStringLiteral("OneDrive")};
}

QString gvfsMountsFolder()
{
    // The closing slash matters to isCloudFolder: its cleaned path has none, so the mounts folder
    // itself fails the prefix test.
    return XdgFolders::runtimeDir().value_or(QStringLiteral("/run/user/%1").arg(getuid()))
        + QStringLiteral("/gvfs/");
}

std::optional<QString> gvfsCloudProvider(const QString& mountName)
{
    if (mountName.startsWith(QStringLiteral("google-drive:")))
        return QStringLiteral("Google Drive");
    if (mountName.startsWith(QStringLiteral("onedrive:")))
        return QStringLiteral("OneDrive");
    return std::nullopt;
}

bool isCloudFolder(const QUrl& url)
{
    const QString path = QDir::cleanPath(localPath(url));
    if (path.isEmpty())
        return false;
    const QString home = QDir::homePath() + u'/';
    for (const QString& provider : cloudFolderNames()) {
        const QString folder = home + provider;
        // Matching with the slash keeps a sibling such as "Dropbox2" out.
        if (path == folder || path.startsWith(folder + u'/'))
            return true;
    }
    const QString mounts = gvfsMountsFolder();
    if (!path.startsWith(mounts))
        return false;
    // Only the first component below the mounts folder is judged, so "google-drive:host=x/Work" is
    // tested as "google-drive:host=x".
    return gvfsCloudProvider(path.mid(mounts.size()).section(u'/', 0, 0)).has_value();
}

} // namespace tarnwick
