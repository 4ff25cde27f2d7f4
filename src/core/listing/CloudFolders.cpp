#include "core/listing/CloudFolders.h"

#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"

#include <QDir>

#include <unistd.h>

namespace tarnwick {

namespace {

QString gvfsMounts()
{
    return XdgFolders::runtimeDir().value_or(QStringLiteral("/run/user/%1").arg(getuid()))
        + QStringLiteral("/gvfs/");
}

} // namespace

bool isCloudFolder(const QUrl& url)
{
    const QString path = QDir::cleanPath(localPath(url));
    if (path.isEmpty())
        return false;
    const QString home = QDir::homePath() + u'/';
    for (const char* provider : {"Dropbox", "OneDrive", "Google Drive"}) {
        const QString folder = home + QLatin1String(provider);
        if (path == folder || path.startsWith(folder + u'/'))
            return true;
    }
    const QString mounts = gvfsMounts();
    return path.startsWith(mounts + QStringLiteral("google-drive:")) || path.startsWith(mounts + QStringLiteral("onedrive:"));
}

} // namespace tarnwick
