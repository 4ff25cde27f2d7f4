// The half of TabModel that keeps its listing current: reloads, quiet
// refreshes, virtual listings, the folder watcher and the vanished folder.

#include "core/panes/TabModel.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/listing/CloudFolders.h"
#include "core/listing/FolderSource.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

#include <QDir>
#include <QPointer>

#include <utility>

namespace tarnwick {

void TabModel::startListing(
    const QUrl& folder, FolderPlace place, ListingJob::Priority priority,
    std::function<void(TabModel&, FolderListing&, std::optional<PreparedDisplay>&)> apply)
{
    // The rows are worked out beside the listing for the options and the
    // selection of now, so that a big folder's sorting and filtering never
    // holds up the window; the tab keeps them only if both are still so.
    auto prepared = std::make_shared<std::optional<PreparedDisplay>>();
    auto prepare = [prepared, options = displayListOptions(), selection = selection(),
                    revision = selection_.revision(), base = items()](const FolderListing& listing) {
        if (listing.message)
            return;
        *prepared = PreparedDisplay::make(listing.items, options, selection, revision);
        (*prepared)->comparedWith = base;
        (*prepared)->sameItems = listing.items == base;
    };
    // The tab is looked at only on the main thread, where it may be gone by
    // now; what it does not keep is let go of off the main thread.
    auto deliver = [tab = QPointer<TabModel>(this), apply = std::move(apply),
                    prepared](FolderListing listing) {
        if (tab)
            apply(*tab, listing, *prepared);
        ListingJob::release(std::move(listing.items));
        if (*prepared)
            (*prepared)->release();
    };
    ListingJob::start(FolderSource::current(), folder, place, priority, std::move(deliver),
                      std::move(prepare));
}

void TabModel::reload()
{
    if (virtualTitle_)
        return;
    listing_.setIsLoading(true);
    listing_.setErrorText(std::nullopt);
    listing_.setCertificateAnchor(std::nullopt);
    const FolderPlace place = FolderSource::current()->place(url_);
    // Watched before it is read, so that nothing made while the read runs is
    // missed; what changes meanwhile comes in as one refresh after it.
    listing_.refreshAfterLoading = false;
    if (place == FolderPlace::local)
        startWatching();
    else
        listing_.setWatcher({});
    const qint64 generation = ++listing_.listGeneration;
    listing_.loadingGeneration = generation;
    startListing(url_, place, ListingJob::Priority::userInitiated,
                 [folder = url_, place, generation](TabModel& tab, FolderListing& listing,
                                                    std::optional<PreparedDisplay>& prepared) {
                     tab.applyReload(folder, place, generation, listing, prepared);
                 });
}

void TabModel::applyReload(const QUrl& folder, FolderPlace place, qint64 generation,
                           FolderListing& listing, std::optional<PreparedDisplay>& prepared)
{
    if (url_ != folder || virtualTitle_)
        return;
    // A listing older than the one on screen brings neither its entries nor
    // its failure, which must not stand over the newer entries.
    if (generation > listing_.shownGeneration) {
        listing_.shownGeneration = generation;
        if (prepared)
            setItems(std::move(listing.items), std::move(*prepared));
        else
            setItems(std::move(listing.items));
        listing_.setErrorText(std::move(listing.message));
        listing_.setCertificateAnchor(std::move(listing.certificateAnchor));
    }
    // The reload started last ends the loading however old its entries are:
    // a refresh may have overtaken it, and the loading must still end, the
    // pending selection be made and the changes seen meanwhile be read.
    if (generation != listing_.loadingGeneration)
        return;
    listing_.setIsLoading(false);
    applyPendingSelection();
    loadFields();

    const QString folderPath = standardizedPath(folder);
    QHash<QUrl, qint64> sizes = folderSizes();
    sizes.removeIf([&](const auto& entry) { return parentPath(entry.key()) != folderPath; });
    if (place == FolderPlace::archive) {
        // An archive's listing already knows what its folders hold.
        for (const FileItem& item : items()) {
            if (item.isDirectory)
                sizes.insert(item.url, item.size);
        }
    }
    setFolderSizes(std::move(sizes));
    if (std::exchange(listing_.refreshAfterLoading, false))
        refresh();
}

void TabModel::refresh()
{
    if (virtualTitle_)
        return;
    if (FolderSource::current()->place(url_) != FolderPlace::local) {
        reload();
        return;
    }
    if (listing_.refreshRunning) {
        listing_.refreshAgain = true;
        return;
    }
    // A folder deleted and made again lost its watch with the old one.
    if (!listing_.isWatching())
        startWatching();
    listing_.refreshRunning = true;
    const qint64 generation = ++listing_.listGeneration;
    startListing(url_, FolderPlace::local, ListingJob::Priority::utility,
                 [folder = url_, generation](TabModel& tab, FolderListing& listing,
                                             std::optional<PreparedDisplay>& prepared) {
                     tab.applyRefresh(folder, generation, listing, prepared);
                 });
}

void TabModel::applyRefresh(const QUrl& folder, qint64 generation, FolderListing& listing,
                            std::optional<PreparedDisplay>& prepared)
{
    if (url_ == folder && !virtualTitle_ && generation > listing_.shownGeneration) {
        if (listing.message) {
            handleListingFailure(folder, *listing.message);
        } else {
            listing_.shownGeneration = generation;
            if (PreparedDisplay::differ(listing.items, items(), prepared)) {
                if (prepared)
                    setItems(std::move(listing.items), std::move(*prepared));
                else
                    setItems(std::move(listing.items));
                // The rows just stored kept only selected entries they show,
                // all of them listed, so the selection is what is left of it;
                // written again, so that the table reads it anew.
                setSelection(QSet<QUrl>(selection()));
                applyPendingSelection();
                loadFields();
            }
        }
    }
    listing_.refreshRunning = false;
    if (std::exchange(listing_.refreshAgain, false))
        refresh();
}

void TabModel::showList(const QString& title, const QList<QUrl>& urls)
{
    setVirtualTitle(title);
    listing_.setWatcher({});
    listing_.shownGeneration = ++listing_.listGeneration;
    setItems(FileItem::items(urls));
    setSelection({});
    setFilter(QString());
    listing_.setIsLoading(false);
    listing_.setErrorText(std::nullopt);
}

void TabModel::startWatching()
{
    auto onChange = [tab = QPointer<TabModel>(this), watched = url_] {
        if (!tab || tab->url_ != watched)
            return;
        // The reload under way may have read the folder before the change.
        if (tab->isLoading())
            tab->listing_.refreshAfterLoading = true;
        else
            tab->refresh();
    };
    if (isCloudFolder(url_))
        listing_.setWatcher(std::make_unique<CloudFolderWatcher>(url_, std::move(onChange)));
    else
        listing_.setWatcher(std::make_unique<DirectoryWatcher>(url_, std::move(onChange)));
}

void TabModel::handleListingFailure(const QUrl& folder, const QString& message)
{
    if (url_ != folder)
        return;
    if (targetStatus(nativePath(standardizedPath(folder)))) {
        listing_.setErrorText(message);
        return;
    }
    const QUrl shown = nearestExistingFolder(folder, fileURL(QDir::homePath()));
    relocate(shown);
    Q_EMIT folderGone(lastPathComponent(folder), shown);
}

} // namespace tarnwick
