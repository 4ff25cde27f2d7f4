/*
 * Keeps two ordered lists of files in which the standardized path, not the URL, decides whether
 * two entries are the same. Methods that add entries first collect the paths already held, then
 * record each new path as they go, which also drops repeats within the input.
 */
#include "remote/sharing/ShareQueue.h"

#include "core/files/ResolvedPath.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QSet>

namespace tarnwick {
namespace {

QSet<QString> pathsOf(const QList<QUrl>& urls)
{
    QSet<QString> paths;
    for (const QUrl& url : urls)
        paths.insert(standardizedPath(url));
    return paths;
}

bool exists(const QUrl& url) { return url.isLocalFile() && targetStatus(nativePath(url)).has_value(); }

} // namespace

ShareQueue ShareQueue::released() const
{
    QSet<QString> taken = pathsOf(ready);
    ShareQueue queue{{}, ready};
    for (const QUrl& url : waiting) {
        // released builds a new queue and leaves this one as it was, so the caller has to assign
        // the result.
        const QString path = standardizedPath(url);
        if (!taken.contains(path) && exists(url)) {
            taken.insert(path);
            queue.ready.append(url);
        }
    }
    return queue;
}

int ShareQueue::add(const QList<QUrl>& urls, bool toWaiting)
{
    QSet<QString> taken = pathsOf(waiting) + pathsOf(ready);
    QList<QUrl>& list = toWaiting ? waiting : ready;
    int added = 0;
    for (const QUrl& url : urls) {
        const QString path = standardizedPath(url);
        if (taken.contains(path) || !exists(url))
            continue;
        taken.insert(path);
        list.append(url);
        ++added;
    }
    return added;
}

void ShareQueue::putBack(const QList<QUrl>& urls)
{
    QSet<QString> taken = pathsOf(ready);
    QList<QUrl> front;
    for (const QUrl& url : urls) {
        const QString path = standardizedPath(url);
        if (taken.contains(path))
            continue;
        taken.insert(path);
        front.append(url);
    }
    // With ready holding c, putting back a, c, b, a gives a, b, c: c keeps its old place and the
    // second a is dropped.
    ready = front + ready;
}

void ShareQueue::remove(const QUrl& url)
{
    const QString path = standardizedPath(url);
    const auto same = [&path](const QUrl& entry) { return standardizedPath(entry) == path; };
    waiting.removeIf(same);
    ready.removeIf(same);
}

} // namespace tarnwick
