// Dropping files onto folders and into archives: which URLs count, what is
// refused, and whether the drop copies or moves.

#include "state/AppState.h"

#include "core/fileops/DragTypes.h"
#include "core/fileops/DropKeys.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"

#include <algorithm>
#include <iterator>

namespace tarnwick {
namespace {

bool behindServer(const QUrl& url)
{
    return ServerBrowser::serverLocation(url).has_value();
}

} // namespace

bool AppState::dropFiles(const QList<QUrl>& urls, const QUrl& folder, const DropKeys& keys)
{
    QList<QUrl> files;
    std::ranges::copy_if(urls, std::back_inserter(files), &QUrl::isLocalFile);
    if (files.isEmpty()) {
        systemBeep();
        return false;
    }
    const bool fromServer = std::ranges::any_of(files, behindServer);
    if (const auto inside = ArchiveBrowser::split(folder)) {
        if (fromServer) {
            showNotice(AppNotice{.title = localized(QStringLiteral("Can’t add to the archive")),
                                 .text = localized(QStringLiteral("Copy the files from the server first.")),
                                 .action = std::nullopt,
                                 .failed = true},
                       kTransferSeconds);
            return false;
        }
        return dropIntoArchive(files, inside->first, inside->second, keys);
    }
    if (!canDrop(files, folder))
        return false;
    // On a server only a move within that same server is a real move; the
    // keyboard's Shift cannot make a download or an upload take anything away.
    const bool move = (fromServer || behindServer(folder)) ? ServerBrowser::sameServer(files, folder) && !keys.copyHeld
                                                           : dropMoves(keys, files, folder);
    transfer(files, folder, move);
    return true;
}

bool AppState::dropIntoArchive(const QList<QUrl>& urls, const QUrl& archive, const QString& path,
                               const DropKeys& keys)
{
    if (!archive.fileName().endsWith(u".zip", Qt::CaseInsensitive)) {
        showNotice(AppNotice{.title = localized(QStringLiteral("Can’t add to %1")).arg(displayName(archive)),
                             .text = localized(QStringLiteral("Dragging adds files to ZIP archives only.")),
                             .action = std::nullopt,
                             .failed = false},
                   kTransferSeconds);
        return false;
    }
    const QString target = standardizedPath(archive);
    QList<QUrl> kept;
    std::ranges::copy_if(urls, std::back_inserter(kept), [&](const QUrl& url) {
        if (standardizedPath(url) == target)
            return false;
        const auto inside = ArchiveBrowser::split(url);
        return !inside || standardizedPath(inside->first) != target;
    });
    if (kept.isEmpty()) {
        systemBeep();
        return false;
    }
    // zip leaves the archive it writes out of a folder that holds it, and a
    // move would then take the folder, archive and all, to the Trash.
    if (!canDrop(kept, archive))
        return false;
    const bool move = archiveDropMoves(keys, kept, archive);
    extractingEntries(kept, [this, archive, path, move, kept](const QList<QUrl>& local) {
        // Runs by itself and reports through the state.
        addToArchive(local, archive, path, move, kept);
    });
    return true;
}

} // namespace tarnwick
