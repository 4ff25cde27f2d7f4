/*
 * Sorts a folder into server, archive or local, then lists it if it is local and answers with a
 * failure sentence if not. One pointer for the process holds the source in use, which current()
 * fills on first need and install() swaps. Both steps are virtual, so an installed source can
 * replace either.
 */
#include "core/listing/FolderSource.h"

#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

namespace tarnwick {
namespace {

std::shared_ptr<const FolderSource>& installedSource()
{
    // The language guards only the creation of this pointer; current() and install() use it
    // without a lock.
    static std::shared_ptr<const FolderSource> source;
    return source;
}

} // namespace

FolderSource::~FolderSource() = default;

FolderPlace FolderSource::place(const QUrl& folder) const
{
    if (ServerBrowser::serverLocation(folder))
        return FolderPlace::server;
    const auto regularFile = [](const QUrl& candidate) { return isRegularFile(nativePath(candidate)); };
    // Runs after the server test, so a path that fits both counts as a server.
    if (ArchiveBrowser::split(fileURL(standardizedPath(folder)), regularFile))
        return FolderPlace::archive;
    return FolderPlace::local;
}

FolderListing FolderSource::list(const QUrl& folder, FolderPlace place) const
{
    switch (place) {
    case FolderPlace::local:
        return FolderListing::readLocal(folder);
    case FolderPlace::archive:
        return FolderListing::failed(
            localized(QStringLiteral("“%1” lies inside an archive, and folders inside archives "
                                     "can't be browsed yet."))
                .arg(displayName(folder)));
    case FolderPlace::server:
        return FolderListing::failed(
            localized(QStringLiteral("“%1” lies on a saved server, and servers can't be "
                                     "browsed yet."))
                .arg(displayName(folder)));
    }
    Q_UNREACHABLE();
}

std::shared_ptr<const FolderSource> FolderSource::current()
{
    std::shared_ptr<const FolderSource>& source = installedSource();
    // Also true after install() was given null, which is how the built-in source comes back.
    if (!source)
        source = std::make_shared<const FolderSource>();
    // The caller gets its own share, which keeps the source alive for a running listing after
    // install() has replaced it.
    return source;
}

void FolderSource::install(std::shared_ptr<const FolderSource> source)
{
    installedSource() = std::move(source);
}

} // namespace tarnwick
