#include "remote/servers/FolderSourceWithServers.h"

#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerListing.h"

namespace tarnwick::ServerBrowser {

FolderListing FolderSourceWithServers::list(const QUrl& folder, FolderPlace place) const
{
    if (place != FolderPlace::server)
        return FolderSourceWithArchives::list(folder, place);
    try {
        return FolderListing{items(folder), std::nullopt, std::nullopt};
    } catch (const RemoteError& error) {
        FolderListing failed = FolderListing::failed(error.message());
        // The pane offers to trust the certificate of the server it names.
        if (error.kind() == RemoteError::Kind::tls || error.kind() == RemoteError::Kind::certificateChanged) {
            if (const auto location = serverLocation(folder))
                failed.certificateAnchor = location->server;
        }
        return failed;
    } catch (const Error& error) {
        return FolderListing::failed(error.message());
    }
}

} // namespace tarnwick::ServerBrowser
