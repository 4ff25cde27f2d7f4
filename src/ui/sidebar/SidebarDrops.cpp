/*
 * Filters a drag's URLs down to local files, so web links among them are dropped; null data gives
 * an empty list.
 */
#include "ui/sidebar/SidebarDrops.h"

#include <QMimeData>

namespace tarnwick::SidebarDrops {

QList<QUrl> files(const QMimeData* data)
{
    QList<QUrl> urls;
    if (!data || !data->hasUrls())
        return urls;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            urls.append(url);
    return urls;
}

} // namespace tarnwick::SidebarDrops
