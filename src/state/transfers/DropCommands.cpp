// Dropping files onto folders and into archives: which URLs count, what is
// refused, and whether the drop copies or moves.

#include "state/transfers/TransferCommands.h"

#include "state/AppState.h"

#include "core/fileops/DragTypes.h"
#include "core/fileops/DropKeys.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "state/archives/ArchiveCommands.h"

#include <algorithm>
#include <iterator>

namespace tarnwick {
namespace {

bool behindServer(const QUrl& url)
{
    return ServerBrowser::serverLocation(url).has_value();
}

} // namespace

bool TransferCommands::dropFiles(const QList<QUrl>& urls, const QUrl& folder, const DropKeys& keys)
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
            state_.showNotice(AppNotice{.title = localized(QStringLiteral("Can’t add to the archive")),
                                 .text = localized(QStringLiteral("Copy the files from the server first.")),
                                 .action = std::nullopt,
                                 .failed = true},
                       AppState::kTransferSeconds);
            return false;
        }
        return state_.archives().dropIntoArchive(files, inside->first, inside->second, keys);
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

} // namespace tarnwick
