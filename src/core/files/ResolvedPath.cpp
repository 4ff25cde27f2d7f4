/*
 * Cleans a URL's path as text and, for resolvedPath, climbs from the full path to the nearest
 * ancestor that canonicalPath can resolve, then puts the names cut off on the way back behind it.
 */
#include "core/files/ResolvedPath.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QStringList>

namespace tarnwick {

QString standardizedPath(const QUrl& url)
{
    return QDir::cleanPath(url.isLocalFile() ? localPath(url) : url.path());
}

QString resolvedPath(const QUrl& url)
{
    const QString standardized = standardizedPath(url);
    QString existing = standardized;
    QStringList missing;
    while (!existing.isEmpty()) {
        const QString canonical = pathText(canonicalPath(nativePath(existing)));
        if (!canonical.isEmpty()) {
            if (missing.isEmpty())
                return canonical;
            // If /tmp/link leads to /data, "/tmp/link/new/a" gives "/data/new/a"; a canonical "/"
            // already ends in the slash.
            return (canonical == u'/' ? canonical : canonical + u'/') + missing.join(u'/');
        }
        const qsizetype slash = existing.lastIndexOf(u'/');
        if (slash < 0 || existing == u'/')
            break;
        missing.prepend(existing.mid(slash + 1));
        existing = slash == 0 ? QStringLiteral("/") : existing.left(slash);
    }
    return standardized;
}

} // namespace tarnwick
