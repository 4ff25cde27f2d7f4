#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <utility>

// Where a URL runs through an archive file: the archive and the path inside
// it. Nothing marks such URLs; the disk is asked each time, so they can be
// stored like any other file URL. Any thread.
namespace tarnwick::ArchiveBrowser {

// Whether something that is not a folder is at the URL's path, links
// followed.
bool isFile(const QUrl& url);

// The shortest prefix of the URL's path whose last component has an archive
// name (ArchiveEngines::isArchiveName) and that `isFile` accepts, with the
// rest joined by "/" (empty for the archive itself); none when no prefix
// qualifies. A folder named like an archive is passed over, and an archive
// inside an archive is never split at the inner one.
std::optional<std::pair<QUrl, QString>> split(
    const QUrl& url, const std::function<bool(const QUrl&)>& isFile = ArchiveBrowser::isFile);

} // namespace tarnwick::ArchiveBrowser
