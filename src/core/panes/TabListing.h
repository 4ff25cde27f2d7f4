#pragma once

#include "core/files/FileItem.h"
#include "core/listing/CloudFolderWatcher.h"
#include "core/listing/DirectoryWatcher.h"
#include "core/listing/DisplayRows.h"
#include "core/listing/SortedItems.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <variant>

namespace tarnwick {

// The listing part of a tab: the folder's entries and the rows made of
// them, the loading state, the folder watcher and the counters that keep
// late results from replacing newer ones. The tab decides what is stored;
// this part keeps it and tells of each change.
//
// Observable: every field with a signal notifies only when a write changes
// it, unless its signal says otherwise. Main thread only.
class TabListing : public QObject {
    Q_OBJECT
public:
    // The folder watcher of a plain folder; none for archives, servers and
    // virtual listings. Replacing it stops the previous one.
    using Watcher = std::variant<std::monostate, std::unique_ptr<DirectoryWatcher>,
                                 std::unique_ptr<CloudFolderWatcher>>;

    bool isLoading() const { return isLoading_; }
    void setIsLoading(bool loading);
    const std::optional<QString>& errorText() const { return errorText_; }
    void setErrorText(std::optional<QString> text);
    const std::optional<QUrl>& certificateAnchor() const { return certificateAnchor_; }
    void setCertificateAnchor(std::optional<QUrl> anchor);

    // Notifies only when the new list differs item by item. A list replaced
    // is let go off the main thread (ListingJob::release).
    const QList<FileItem>& items() const { return items_; }
    void setItems(QList<FileItem> items);
    const DisplayRows& displayItems() const { return displayItems_; }
    void setDisplayItems(DisplayRows rows);

    const QHash<QUrl, qint64>& folderSizes() const { return folderSizes_; }
    void setFolderSizes(QHash<QUrl, qint64> sizes);
    const QHash<QUrl, qint64>& dropHover() const { return dropHover_; }
    void setDropHover(QHash<QUrl, qint64> hover);

    const Watcher& watcher() const { return watcher_; }
    void setWatcher(Watcher watcher); // notifies on every write
    // Whether a watcher follows the folder at its path now.
    bool isWatching() const;

    // Not observed: the rows' derived data and the listing bookkeeping.
    // The items in sort order, until the order changes; what a write
    // replaces is let go off the main thread.
    const std::optional<SortedItems>& sortedItems() const { return sortedItems_; }
    void setSortedItems(std::optional<SortedItems> items);
    QHash<QUrl, QList<QUrl>> sequenceFrames;
    QHash<QUrl, QUrl> frameOwner;
    // The row shading's values of one shading kind (its raw value), kept
    // until the rows or the folder sizes change: a selection change must
    // not walk every row of a big folder again.
    mutable std::optional<std::pair<int, QList<qint64>>> shadingValues;
    qint64 listGeneration = 0;    // counts listing requests
    qint64 shownGeneration = 0;   // the generation of the listing on screen
    qint64 loadingGeneration = 0; // the generation of the reload started last
    bool refreshAfterLoading = false; // the watcher saw a change while the reload ran
    bool refreshRunning = false;
    bool refreshAgain = false;

Q_SIGNALS:
    void isLoadingChanged();
    void errorTextChanged();
    void certificateAnchorChanged();
    void itemsChanged();
    void displayItemsChanged();
    void folderSizesChanged();
    void dropHoverChanged();
    void watcherChanged(); // on every write

private:
    bool isLoading_ = false;
    std::optional<QString> errorText_;
    std::optional<QUrl> certificateAnchor_;
    QList<FileItem> items_;
    DisplayRows displayItems_;
    std::optional<SortedItems> sortedItems_;
    QHash<QUrl, qint64> folderSizes_;
    QHash<QUrl, qint64> dropHover_;
    Watcher watcher_;
};

} // namespace tarnwick
