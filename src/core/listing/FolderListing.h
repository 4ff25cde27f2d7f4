#pragma once

#include "core/files/FileItem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

namespace tarnwick {

class FolderSource;
enum class FolderPlace;

// What one listing of a folder gave: its entries in listing order, or the
// sentence that says why they could not be read.
struct FolderListing {
    QList<FileItem> items;               // empty when the listing failed
    std::optional<QString> message;      // the failure sentence; none on success
    std::optional<QUrl> certificateAnchor; // a saved-server file whose certificate was refused

    // How soon a listing should run: a reload the user waits for before the
    // quiet refreshes that follow changes on disk.
    enum class Priority { userInitiated, utility };

    // A listing that failed with the sentence.
    static FolderListing failed(const QString& message);

    // Reads a local folder's immediate entries, hidden ones included, and
    // builds their items. Blocking; any thread.
    static FolderListing readLocal(const QUrl& folder);

    // The sentence shown for a folder that could not be listed, by error
    // number (EACCES, ENOENT, ENOTDIR, or any other).
    static QString failureMessage(const QUrl& folder, int code);

    // Lists `folder` through `source` on the listing threads and hands the
    // result to `done` on the main thread. `done` must check that whoever
    // asked still exists: nothing here knows about its caller.
    static void start(std::shared_ptr<const FolderSource> source, const QUrl& folder,
                      FolderPlace place, Priority priority,
                      std::function<void(FolderListing)> done);

    // The threads listings run on. Their own pool, so that a listing that
    // waits (a slow disk, later a server) never holds back other work.
    static QThreadPool& threadPool();
};

} // namespace tarnwick
