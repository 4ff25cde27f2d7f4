#include "agent/run/LinkFit.h"

#include "agent/run/RunComparisons.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QSet>

namespace tarnwick::Agent {
namespace {

QSet<QString> cleanedPaths(const QList<QUrl>& urls)
{
    QSet<QString> paths;
    paths.reserve(urls.size());
    for (const QUrl& url : urls)
        paths.insert(QDir::cleanPath(localPath(url)));
    return paths;
}

QSet<QString> keySet(const QList<QUrl>& urls)
{
    const QStringList keys = pathKeys(urls);
    return QSet<QString>(keys.begin(), keys.end());
}

} // namespace

bool linesStillFit(const QList<LinkLine>& lines, const QList<QUrl>& files)
{
    if (hasPathLink(lines))
        return false;
    const QList<QUrl> lined = linkURLs(lines);
    // A path key is made from the cleaned path text alone (and its volume),
    // so equal texts give equal keys: the volumes are asked only when the
    // texts differ, as they may by letter case on a volume that folds it.
    if (cleanedPaths(lined) == cleanedPaths(files))
        return true;
    return keySet(lined) == keySet(files);
}

} // namespace tarnwick::Agent
