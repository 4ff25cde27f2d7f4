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

void TabModel::startListing(const QUrl& folder, FolderPlace place, ListingJob::Priority priority,
                            std::function<void(TabModel&, FolderListing)> apply)
{
    // The tab is looked at only on the main thread, where it may be gone by now.
    auto deliver = [tab = QPointer<TabModel>(this),
                    apply = std::move(apply)](FolderListing listing) {
        if (tab)
            apply(*tab, std::move(listing));
    };
    ListingJob::start(FolderSource::current(), folder, place, priority, std::move(deliver));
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
                 [folder = url_, place, generation](TabModel& tab, FolderListing listing) {
                     tab.applyReload(folder, place, generation, std::move(listing));
                 });
}

void TabModel::applyReload(const QUrl& folder, FolderPlace place, qint64 generation,
                           FolderListing listing)
{
    if (url_ != folder || virtualTitle_)
        return;
    // A listing older than the one on screen brings neither its entries nor
    // its failure, which must not stand over the newer entries.
    if (generation > listing_.shownGeneration) {
        listing_.shownGeneration = generation;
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
                 [folder = url_, generation](TabModel& tab, FolderListing listing) {
                     tab.applyRefresh(folder, generation, std::move(listing));
                 });
}

void TabModel::applyRefresh(const QUrl& folder, qint64 generation, FolderListing listing)
{
    if (url_ == folder && !virtualTitle_ && generation > listing_.shownGeneration) {
        if (listing.message) {
            handleListingFailure(folder, *listing.message);
        } else {
            listing_.shownGeneration = generation;
            if (listing.items != items()) {
                setItems(std::move(listing.items));
                QSet<QUrl> listed;
                for (const FileItem& item : items())
                    listed.insert(item.url);
                if (const std::optional<QUrl> parent = parentLinkURL())
                    listed.insert(*parent);
                setSelection(QSet<QUrl>(selection()).intersect(listed));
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
