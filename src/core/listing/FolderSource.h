#pragma once

#include "core/listing/FolderListing.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick {

// Where a tab's folder lies, which decides what lists it and whether it can
// be watched.
enum class FolderPlace {
    local,   // a folder of the file system
    archive, // a folder inside an archive file: the path runs through the archive
    server,  // a folder on a saved server: the path runs through its ".vlserver" file
};

// What lists the folders of tabs. The process has one, which tabs take when
// a listing starts; the browsers of archives and saved servers plug in here.
// This one lists local folders and answers, for a folder inside an archive
// or on a saved server, that such folders cannot be listed yet.
class FolderSource {
public:
    FolderSource() = default;
    virtual ~FolderSource();
    FolderSource(const FolderSource&) = delete;
    FolderSource& operator=(const FolderSource&) = delete;

    // Main thread, before a listing starts. A path through a saved-server
    // file is on a server (ServerBrowser::serverLocation); else one whose
    // prefix (or itself) is an existing file with an archive extension lies
    // in an archive.
    virtual FolderPlace place(const QUrl& folder) const;

    // Any thread; blocking. Failures come back as the listing's message.
    virtual FolderListing list(const QUrl& folder, FolderPlace place) const;

    // The source in use; the built-in one until another is installed.
    static std::shared_ptr<const FolderSource> current();
    // Replaces the source in use (none: back to the built-in one). Listings
    // already running finish with the source they started with. Main thread.
    static void install(std::shared_ptr<const FolderSource> source);
};

} // namespace tarnwick
