/*
 * Takes file URLs apart into name and parent folder, first passing each through standardizedPath
 * so that the results rest on the same form of the path.
 */
#include "core/FolderPaths.h"

#include "core/ResolvedPath.h"

namespace tarnwick {

QUrl standardizedFileURL(const QUrl& url)
{
    return QUrl::fromLocalFile(standardizedPath(url));
}

QString lastPathComponent(const QUrl& url)
{
    const QString path = standardizedPath(url);
    // "/a/b" gives "b". The root is returned whole, as nothing follows its slash.
    return path == u"/" ? path : path.sliced(path.lastIndexOf(u'/') + 1);
}

QString parentPath(const QUrl& url)
{
    const QString path = standardizedPath(url);
    const qsizetype slash = path.lastIndexOf(u'/');
    // "/a/b" gives "/a"; "/a" and the root itself give "/".
    return slash <= 0 ? QStringLiteral("/") : path.first(slash);
}

} // namespace tarnwick
