/*
 * Ties the parts of a tab together where a write to one of them affects another: new items rebuild
 * the rows and restart the size pings, a virtual title changes the parent row, and a lock pins the
 * folder shown. Rows worked out in advance by a listing are taken over only while the options they
 * were made for still hold. Pending selections wait here until a listing can satisfy them.
 */
#include "core/panes/TabModel.h"

#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "core/panes/ObservedField.h"
#include "core/panes/ToolTab.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"


namespace tarnwick {
namespace {

// Where disks are mounted: the folders a vanished folder's tab never moves
// to, as they only hold the mount points of other disks.
bool isMountRoot(const QString& path)
{
    if (path == u"/mnt" || path == u"/media" || path == u"/run/media")
        return true;
    // Without a user name the comparisons below would be against bare prefixes such as "/media/",
    // so an empty one matches nothing.
    const QString user = qEnvironmentVariable("USER");
    return !user.isEmpty()
        && (path == QStringLiteral("/media/") + user
            || path == QStringLiteral("/run/media/") + user);
}

} // namespace

TabModel::TabModel(const QUrl& url, QObject* parent)
    : QObject(parent), url_(standardizedFileURL(url))
{
    // The items are still empty here; this gives the tab its rows before the first listing comes
    // back.
    rebuildDisplayItems();
    reload();
}

TabModel::~TabModel()
{
    // Work still running for the tab ends instead of delivering to nobody.
    for (const auto& task : {sizeTask_, sizePingTask_}) {
        // Either flag is null when no such work was started.
        if (task)
            task->cancel();
    }
}

void TabModel::setToolTab(std::shared_ptr<ToolTab> toolTab)
{
    storeObserved(this, toolTab_, std::move(toolTab), &TabModel::toolTabChanged);
}

QString TabModel::title() const
{
    // The order of these checks decides the title: a hosted tool wins over a virtual listing, and
    // that over the folder itself.
    if (toolTab_)
        return localized(toolTab_->kind().title());
    if (virtualTitle_)
        return *virtualTitle_;
    if (ServerBrowser::isServerRoot(url_))
        return ServerBrowser::serverName(url_);
    if (standardizedPath(url_) != u"/")
        return displayName(url_);
    return localized(QStringLiteral("File System"));
}

void TabModel::setItems(QList<FileItem> items)
{
    listing_.setItems(std::move(items));
    // The kept sort order belongs to the old items, so it has to go before the rows are rebuilt.
    listing_.setSortedItems(std::nullopt);
    rebuildDisplayItems();
    startSizePings();
}

void TabModel::setItems(QList<FileItem> items, PreparedDisplay prepared)
{
    // An option changed while the listing ran, for instance hidden files switched on, so the
    // prepared rows no longer fit and are worked out anew.
    if (prepared.options != displayListOptions()) {
        setItems(std::move(items));
        prepared.release();
        return;
    }
    listing_.setItems(std::move(items));
    listing_.setSortedItems(std::move(prepared.sorted));
    std::optional<QSet<QUrl>> kept;
    std::optional<SelectionTotals::Walked> selected;
    // An equal revision means the selection is still the one the listing saw. Its result is then
    // used, or the whole selection when it gave none. Otherwise both stay empty and
    // showDisplayList works out what to keep.
    if (prepared.selectionRevision == selection_.revision()) {
        kept = prepared.selection ? std::move(*prepared.selection) : selection();
        selected = std::move(prepared.selected);
    }
    showDisplayList(std::move(prepared.list), std::move(kept), std::move(selected), std::move(prepared.lookup));
    startSizePings();
    prepared.release();
}

void TabModel::selectNamesWhenListed(const QSet<QString>& names)
{
    // A pending first row is handled before names and would win over them.
    setPendingTop(false);
    setPendingSelectionNames(names);
    applyPendingSelection();
}

void TabModel::applyPendingSelection()
{
    if (pendingTop()) {
        // The request stays pending, to be tried again once loading is over.
        if (isLoading())
            return;
        setPendingTop(false);
        if (!displayItems().isEmpty())
            setSelection({displayItems().first().url});
        return;
    }
    const std::optional<QSet<QString>>& names = pendingSelectionNames();
    if (!names || isLoading())
        return;
    QSet<QUrl> named;
    // The names are path text, like the last components of the items' URLs;
    // an item's shown name has lost the bytes of a name that is not UTF-8.
    for (const FileItem& item : items()) {
        if (names->contains(lastPathComponent(item.url)))
            named.insert(item.url);
    }
    // Names not listed yet keep waiting for a later listing.
    if (named.isEmpty())
        return;
    // One match is enough to end the wait: with "a" and "b" pending and only "a" listed, "a" is
    // selected and "b" is forgotten.
    setSelection(named);
    setPendingSelectionNames(std::nullopt);
}

std::optional<QUrl> TabModel::parentLinkURL() const
{
    if (!showParentLink() || virtualTitle_ || !canGoUp())
        return std::nullopt;
    return fileURL(parentPath(url_));
}

void TabModel::setColor(TabColor color)
{
    storeObserved(this, color_, color, &TabModel::colorChanged);
}

void TabModel::setLock(Lock lock)
{
    storeObserved(this, lock_, lock, &TabModel::lockChanged);
    // Runs even when the lock did not change, so setting the same lock again moves the home to the
    // folder shown now.
    setLockedHome(lock_ == Lock::none ? std::nullopt : std::optional(url_));
}

void TabModel::setLockedHome(std::optional<QUrl> home)
{
    storeObserved(this, lockedHome_, std::move(home), &TabModel::lockedHomeChanged);
}

void TabModel::returnToLockedFolder()
{
    if (!lockedHome_)
        return;
    const Lock lock = lock_;
    // Copied first, because setLock(none) clears lockedHome_. The lock must be off for navigate,
    // which would otherwise hand a locked tab's target to onLockedNavigation; setting it again
    // afterwards pins the folder shown then.
    const QUrl home = *lockedHome_;
    setLock(Lock::none);
    navigate(home, true);
    setLock(lock);
}

void TabModel::setOnLockedNavigation(std::function<void(const QUrl&)> action)
{
    onLockedNavigation_ = std::move(action);
    // std::function values cannot be compared with each other, so each write is announced.
    Q_EMIT onLockedNavigationChanged();
}

void TabModel::setRenaming(std::optional<QUrl> url)
{
    storeObserved(this, renaming_, std::move(url), &TabModel::renamingChanged);
}

void TabModel::setRenameDraft(const QString& text)
{
    storeObserved(this, renameDraft_, text, &TabModel::renameDraftChanged);
}

// Climbs one parent at a time, testing the parent and never `url` itself. For /media/disk/a/b with
// the disk's folder gone, it passes /media/disk/a and /media/disk, finds /media, which is a mount
// root, and gives the fallback.
QUrl TabModel::nearestExistingFolder(const QUrl& url, const QUrl& fallback)
{
    QString path = standardizedPath(url);
    // The leading slash check stops the climb for an empty or relative path, which has no way up
    // to "/".
    while (path.startsWith(u'/') && path != u"/") {
        const QString parent = parentPath(fileURL(path));
        if (parent == u"/")
            break;
        if (const auto status = targetStatus(nativePath(parent)); status && status->isFolder()) {
            if (isMountRoot(parent))
                break;
            return fileURL(parent);
        }
        path = parent;
    }
    return standardizedFileURL(fallback);
}

void TabModel::setVirtualTitle(std::optional<QString> title)
{
    // The parent row is not offered under a virtual title, so setting or clearing one changes the
    // rows.
    if (storeObserved(this, virtualTitle_, std::move(title), &TabModel::virtualTitleChanged))
        rebuildDisplayItems();
}

} // namespace tarnwick
