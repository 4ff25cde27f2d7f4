#pragma once

#include "core/files/FileItem.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace tarnwick {

// What one listing of a folder gave: its entries in listing order, or the
// sentence that says why they could not be read.
struct FolderListing {
    QList<FileItem> items;               // empty when the listing failed
    std::optional<QString> message;      // the failure sentence; none on success
    std::optional<QUrl> certificateAnchor; // a saved-server file whose certificate was refused

    // A listing that failed with the sentence.
    static FolderListing failed(const QString& message);

    // Reads a local folder's immediate entries, hidden ones included, and
    // builds their items. Blocking; any thread.
    static FolderListing readLocal(const QUrl& folder);

    // The sentence shown for a folder that could not be listed, by error
    // number (EACCES, ENOENT, ENOTDIR, or any other).
    static QString failureMessage(const QUrl& folder, int code);
};

} // namespace tarnwick
