/*
 * Picks one folder to show for a set of URLs, and the names to select in it. The URLs are ranked
 * by their row in the display, the first of them sets the folder, and the rest count only if they
 * share it.
 */
#include "actions/opening/EnclosingFolder.h"

#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"

#include <QHash>

#include <algorithm>
#include <limits>
#include <utility>

namespace tarnwick::Opening {

std::optional<EnclosingFolder> enclosingFolderSelection(const QList<QUrl>& urls, const QList<QUrl>& displayed)
{
    if (urls.isEmpty())
        return std::nullopt;
    QHash<QUrl, qsizetype> position;
    position.reserve(displayed.size());
    for (qsizetype row = 0; row < displayed.size(); ++row) {
        const QUrl standard = standardizedFileURL(displayed[row]);
        // The first row wins when a URL is displayed twice.
        if (!position.contains(standard))
            position.insert(standard, row);
    }
    QList<std::pair<qsizetype, QUrl>> ordered;
    ordered.reserve(urls.size());
    for (const QUrl& url : urls) {
        const QUrl standard = standardizedFileURL(url);
        // The largest row number puts URLs that are not displayed behind all the others. With /a/x
        // and /b/y displayed, the URLs /b/y, /a/z and /a/x sort as /a/x, /b/y, /a/z, which gives
        // folder /a with x and z.
        ordered.append({position.value(standard, std::numeric_limits<qsizetype>::max()), standard});
    }
    std::ranges::sort(ordered, [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        return a.second.path() < b.second.path();
    });
    const QString folder = parentPath(ordered.first().second);
    EnclosingFolder choice{fileURL(folder), {}};
    for (const auto& [row, url] : ordered) {
        if (parentPath(url) == folder)
            choice.names.insert(lastPathComponent(url));
    }
    return choice;
}

} // namespace tarnwick::Opening
