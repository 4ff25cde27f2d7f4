/*
 * Edits URL lists by value, so the caller's list is untouched and the result has to be stored.
 */
#include "state/InsertingURLs.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/NativePath.h"

#include <algorithm>

namespace tarnwick {

QList<QUrl> insertingURLs(const QList<QUrl>& urls, QList<QUrl> list, qsizetype index)
{
    qsizetype position = std::clamp<qsizetype>(index, 0, list.size());
    for (const QUrl& url : urls) {
        const QUrl standardized = standardizedFileURL(url);
        const QString path = standardizedPath(standardized);
        const auto old = std::find_if(list.cbegin(), list.cend(),
                                      [&](const QUrl& entry) { return standardizedPath(entry) == path; });
        if (old != list.cend()) {
            // Dropping A at index 2 of [A, B, C]: A stood at 0, so the position falls to 1, the
            // list becomes [B, C], and inserting gives [B, A, C].
            if (old - list.cbegin() < position)
                --position;
            list.erase(old);
        }
        position = std::clamp<qsizetype>(position, 0, list.size());
        list.insert(position, standardized);
        ++position;
    }
    return list;
}

// Compares local paths as they are, without the standardizing used above.
QList<QUrl> withoutPath(QList<QUrl> urls, const QUrl& url)
{
    const QString path = localPath(url);
    urls.removeIf([&](const QUrl& entry) { return localPath(entry) == path; });
    return urls;
}

} // namespace tarnwick
