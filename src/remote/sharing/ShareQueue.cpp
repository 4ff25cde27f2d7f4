#include "remote/sharing/ShareQueue.h"

#include "core/files/ResolvedPath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QSet>

namespace tarnwick {

ShareQueue ShareQueue::released() const
{
    QSet<QString> taken;
    for (const QUrl& url : ready)
        taken.insert(standardizedPath(url));
    ShareQueue queue{{}, ready};
    for (const QUrl& url : waiting) {
        const QString path = standardizedPath(url);
        if (!taken.contains(path) && targetStatus(nativePath(url))) {
            taken.insert(path);
            queue.ready.append(url);
        }
    }
    return queue;
}

} // namespace tarnwick
