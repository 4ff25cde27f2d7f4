#include "core/files/ServerLocation.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerDisk.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QFileInfo>

namespace tarnwick::ServerBrowser {

std::optional<Location> serverLocation(const QUrl& url)
{
    if (!url.path().contains(QStringLiteral(".vlserver")))
        return std::nullopt;
    const QStringList parts = standardizedPath(url).split(u'/', Qt::SkipEmptyParts);
    QString built;
    for (qsizetype index = 0; index < parts.size(); ++index) {
        built += u'/' + parts[index];
        if (!parts[index].endsWith(QStringLiteral(".vlserver")))
            continue;
        const auto status = targetStatus(nativePath(built));
        if (!status || status->isFolder())
            return std::nullopt;
        return Location{fileURL(built), parts.mid(index + 1).join(u'/')};
    }
    return std::nullopt;
}

bool isServerRoot(const QUrl& url)
{
    const auto location = serverLocation(url);
    return location && location->path.isEmpty();
}

QString serverName(const QUrl& serverFile)
{
    if (const auto disk = ServerDisk::load(serverFile))
        return disk->host;
    return QFileInfo(displayName(serverFile)).completeBaseName();
}

} // namespace tarnwick::ServerBrowser
