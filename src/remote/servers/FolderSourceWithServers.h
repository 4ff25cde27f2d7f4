#pragma once

#include "actions/archives/ArchiveBrowser.h"

namespace tarnwick::ServerBrowser {

// The folder source of the program: folders on saved servers are listed
// with ServerBrowser::items, folders inside archives and on disk as before.
class FolderSourceWithServers : public ArchiveBrowser::FolderSourceWithArchives {
public:
    FolderListing list(const QUrl& folder, FolderPlace place) const override;
};

} // namespace tarnwick::ServerBrowser
