/*
 * Tries the prefixes of a path from the root down and stops at the first that is an archive file.
 * The name is tested before the file, so the disk is asked only about components that look like
 * archives.
 */
#include "core/files/ArchiveSplit.h"

#include "core/files/ArchiveExtensions.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QStringList>

namespace tarnwick::ArchiveBrowser {

bool isFile(const QUrl& url)
{
    const auto status = targetStatus(nativePath(url));
    return status && !status->isFolder();
}

std::optional<std::pair<QUrl, QString>> split(const QUrl& url,
                                               const std::function<bool(const QUrl&)>& isFile)
{
    const QStringList parts = localPath(url).split(u'/', Qt::SkipEmptyParts);
    QString candidate;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        candidate += u'/' + parts[i];
        if (!ArchiveEngines::isArchiveName(parts[i]))
            continue;
        const QUrl archive = fileURL(candidate);
        // "/a/b.zip/docs/x.txt" matches at i = 1 and leaves "docs/x.txt".
        if (isFile(archive))
            return std::pair{archive, parts.mid(i + 1).join(u'/')};
    }
    return std::nullopt;
}

} // namespace tarnwick::ArchiveBrowser
