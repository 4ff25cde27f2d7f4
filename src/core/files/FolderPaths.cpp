#include "core/files/FolderPaths.h"

#include "core/files/ResolvedPath.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"

#include <QStringBuilder>

namespace tarnwick {

QUrl standardizedFileURL(const QUrl& url)
{
    return fileURL(standardizedPath(url));
}

QString lastPathComponent(const QUrl& url)
{
    const QString path = standardizedPath(url);
    return path == u"/" ? path : path.sliced(path.lastIndexOf(u'/') + 1);
}

QString nameWithoutExtension(const QUrl& url)
{
    const QString name = lastPathComponent(url);
    const QString extension = pathExtension(name);
    return extension.isEmpty() ? name : name.chopped(extension.size() + 1);
}

QString displayName(const QUrl& url)
{
    return displayText(nativePath(lastPathComponent(url)));
}

QString parentPath(const QUrl& url)
{
    return parentOfPath(standardizedPath(url));
}

QString parentOfPath(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.first(slash);
}

QString withoutTrailingSlashes(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QString childPath(const QString& folder, const QString& name)
{
    // Built at its exact length: a listing's items keep these paths in their
    // URLs, and appending to a copy of the folder would leave each with room
    // for as many characters again.
    if (folder.endsWith(u'/'))
        return folder % name;
    return folder % QLatin1Char('/') % name;
}

QUrl childURL(const QUrl& folder, const QString& name)
{
    return fileURL(childPath(standardizedPath(folder), name));
}

} // namespace tarnwick
