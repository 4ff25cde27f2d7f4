// The half of TabModel that moves it between folders: navigation with
// history, steps back, forward and up, relocation without history, and the
// crumb trail that follows every move.

#include "core/panes/TabModel.h"

#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "core/panes/ObservedField.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"

namespace tarnwick {

// The history hears of each move after url_ has changed, and the display items are rebuilt last,
// so they are made for the new folder.
void TabModel::setUrl(const QUrl& url)
{
    const QUrl previous = url_;
    storeObserved(this, url_, url, &TabModel::urlChanged);
    history_.followMove(previous, url_);
    rebuildDisplayItems();
}

void TabModel::clearSelectionAndPending()
{
    setSelection({});
    setPendingTop(false);
    setPendingSelectionNames(std::nullopt);
}

// The order of the checks decides who handles the move. A tool tab hands every URL to the
// callback, a request for the folder already shown only reloads, and a locked tab hands on what is
// left. Past those, the tab itself moves.
void TabModel::navigate(const QUrl& url, bool addToHistory)
{
    if (toolTab_) {
        if (onLockedNavigation_)
            onLockedNavigation_(url);
        return;
    }
    // Before the lock: a locked tab asked for its own folder reloads it.
    if (url.path() == url_.path() && !virtualTitle_) {
        reload();
        return;
    }
    if (lock_ == Lock::locked) {
        if (onLockedNavigation_)
            onLockedNavigation_(url);
        return;
    }
    setVirtualTitle(std::nullopt);
    if (addToHistory)
        history_.recordDeparture(url_);
    setUrl(standardizedFileURL(url));
    clearSelectionAndPending();
    setFilter(QString());
    reload();
}

void TabModel::goBack()
{
    stepInHistory(true);
}

void TabModel::goForward()
{
    stepInHistory(false);
}

void TabModel::stepInHistory(bool back)
{
    if (lock_ == Lock::locked)
        return;
    // An empty answer means there is no step that way, and the tab keeps its title, filter and
    // selection.
    const std::optional<QUrl> target = history_.step(back, url_);
    if (!target)
        return;
    setVirtualTitle(std::nullopt);
    setFilter(QString());
    setUrl(*target); // as recorded
    clearSelectionAndPending();
    reload();
}

bool TabModel::canGoUp() const
{
    return standardizedPath(url_) != u"/" && !ServerBrowser::isServerRoot(url_);
}

void TabModel::goUp()
{
    if (!canGoUp())
        return;
    // Read before navigate replaces url_. Going up from /a/b/c shows /a/b with c selected.
    const QString left = lastPathComponent(url_);
    const QUrl enclosing = fileURL(parentPath(url_));
    navigate(enclosing, true);
    // A locked tab handed the folder on and stays where it was.
    if (url_.path() == standardizedFileURL(enclosing).path())
        selectWhenLoaded(left);
}

void TabModel::relocate(const QUrl& url)
{
    // Kept from before the move, because the locked home is compared with the old path below.
    const QString left = standardizedPath(url_);
    setVirtualTitle(std::nullopt);
    setUrl(standardizedFileURL(url));
    clearSelectionAndPending();
    setFilter(QString());
    if (lockedHome_) {
        const QString home = standardizedPath(*lockedHome_);
        // The slash keeps the match to whole folder names: leaving /a/b takes along a home at
        // /a/b/c but not one at /a/bc. A home that no longer has a status is replaced as well.
        if (home == left || home.startsWith(left + u'/') || !targetStatus(nativePath(home)))
            setLockedHome(url_);
    }
    reload();
}

std::optional<QUrl> TabModel::plainFolderURL() const
{
    if (virtualTitle_ || ArchiveBrowser::split(url_) || ServerBrowser::serverLocation(url_))
        return std::nullopt;
    return url_;
}

std::optional<QUrl> TabModel::serverFolderURL() const
{
    if (virtualTitle_ || !ServerBrowser::serverLocation(url_))
        return std::nullopt;
    return url_;
}

// Under a virtual title all three cases fail, so there is no folder to drop into.
std::optional<QUrl> TabModel::dropFolderURL() const
{
    if (std::optional<QUrl> plain = plainFolderURL())
        return plain;
    if (std::optional<QUrl> server = serverFolderURL())
        return server;
    if (!virtualTitle_ && ArchiveBrowser::split(url_))
        return url_;
    return std::nullopt;
}

} // namespace tarnwick
