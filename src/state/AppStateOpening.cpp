// Opening the selection, and the extraction of browsed archives' entries
// that every command handing files outside the list goes through first.

#include "state/AppState.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveMembers.h"
#include "actions/opening/OpeningPlan.h"
#include "core/fileops/FileOpsPasteboard.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "files/clipboard/ClipboardReaders.h"
#include "files/clipboard/CutMark.h"
#include "platform/desktop/DefaultApplication.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/shelf/ShelfStore.h"

#include <QCoro/QCoroFuture>
#include <QMimeDatabase>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace tarnwick {
namespace {

QList<QUrl> urlsOf(const QList<FileItem>& items)
{
    QList<QUrl> urls;
    urls.reserve(items.size());
    for (const FileItem& item : items)
        urls.append(item.url);
    return urls;
}

// A single URL is named in the title, while several are only counted: three URLs give "Extracting
// 3 items". The number goes in after translation, so a translated text has to keep its %1.
QString extractionTitle(const QList<QUrl>& urls)
{
    if (urls.size() == 1)
        return localized("Extracting %1").arg(displayName(urls.first()));
    return localized("Extracting %1 items").arg(urls.size());
}

// One picture opened by itself: its default application, or the quick look
// when the desktop names none. The type is read from the content, and
// xdg-mime may be slow: both off the main thread.
QCoro::Task<> openPicture(QPointer<AppState> state, QUrl url)
{
    QFuture<std::optional<QUrl>> asking = QtConcurrent::run(&workPool(), [url] {
        return DefaultApplication::forType(QMimeDatabase().mimeTypeForFile(localPath(url)).name());
    });
    const std::optional<QUrl> application = co_await asking;
    // The state may have been destroyed while the worker ran. The QPointer is then null and
    // nothing more is opened or saved.
    if (!state)
        co_return;
    if (!application) {
        state->quickLook(QList<QUrl>{url});
        co_return;
    }
    Workspace::open(url);
    state->save();
}

} // namespace

// Works on the given URLs, or on the tab's selection when none are given. Folders are entered
// first; the files then take exactly one route: sequence player, server actions, extraction or
// openFiles.
void AppState::openSelection(const std::optional<QList<QUrl>>& urls, bool fromCommand)
{
    TabModel* tab = pane(activeSide_).activeTab();
    const QSet<QUrl> chosen = urls ? QSet<QUrl>(urls->begin(), urls->end()) : tab->selection();
    if (chosen.isEmpty())
        return;
    // The items are gathered by walking the displayed rows, so they come in display order whatever
    // the order of the set. A URL that has no displayed row is dropped here.
    QList<FileItem> items;
    for (const FileItem& item : tab->displayItems()) {
        if (chosen.contains(item.url))
            items.append(item);
    }
    // Taken before any navigation below, so it describes the folder the items came from. It also
    // keeps sort from being asked to browse an archive found within another archive.
    const bool insideArchive = ArchiveBrowser::split(tab->url()).has_value();
    const Opening::Plan plan = Opening::sort(items, showPackageContents_, browseArchives_ && !insideArchive);

    if (!plan.folders.isEmpty()) {
        const FileItem& first = plan.folders.first();
        // From a command, the parent row goes up through goUp when the tab can. Otherwise it is
        // entered by its URL like any other folder.
        if (fromCommand && first.isParentLink && tab->canGoUp()) {
            tab->goUp();
        } else {
            tab->navigate(first.url, true);
            // The active tab is fetched again after navigating, and its standardized path is
            // compared with the target. The pending marks are set only on a tab that really shows
            // the folder just entered.
            TabModel* shown = pane(activeSide_).activeTab();
            if (fromCommand && standardizedPath(shown->url()) == standardizedPath(first.url)) {
                shown->setPendingTop(true);
                if (shown->pendingSelectionNames())
                    shown->setPendingSelectionNames(std::nullopt);
                shown->applyPendingSelection();
            }
        }
        // The first folder used the current tab, so only the rest get tabs of their own: for A, B
        // and C, the tab goes to A, and B and C are opened beside it.
        for (const FileItem& folder : plan.folders.mid(1))
            pane(activeSide_).openTab(folder.url);
    }

    // A lone sequence goes to the player only when no folder was chosen with it. The return stands
    // even without a handler, so its URL never reaches openFiles from here.
    if (plan.folders.isEmpty() && plan.files.size() == 1 && plan.files.first().sequence) {
        if (sequencePlayerHandler_)
            sequencePlayerHandler_(plan.files.first().url, *this);
        return;
    }
    if (!plan.files.isEmpty() && ServerBrowser::serverLocation(tab->url())) {
        // Runs by itself; the server actions report through the state.
        serverActions_->open(*this, plan.files, QPointer<TabModel>(pane(activeSide_).activeTab()),
                             plan.singleImage());
        return;
    }
    // Applications outside the list cannot read a path within an archive, so these files are
    // extracted first and openFiles gets the local copies.
    if (!plan.files.isEmpty() && insideArchive) {
        openExtracted(urlsOf(plan.files), plan.files);
        return;
    }
    // Also reached with an empty list when only folders were chosen. Opening::target must then
    // answer workspace, since the two other branches take urls.first().
    openFiles(urlsOf(plan.files), plan.singleImage());
}

void AppState::openFiles(const QList<QUrl>& urls, bool singleImage)
{
    switch (Opening::target(urls, singleImage)) {
    case Opening::Target::sequencePlayer:
        if (sequencePlayerHandler_)
            sequencePlayerHandler_(urls.first(), *this);
        return;
    case Opening::Target::picture: openPicture(QPointer<AppState>(this), urls.first()); return;
    case Opening::Target::workspace:
        for (const QUrl& url : urls)
            Workspace::open(url);
        save();
        return;
    }
}

// The continuation runs at once, before this returns, when no URL is inside an archive, and later
// otherwise. A single archived entry sends the whole list to the worker. Callers must not rely on
// the work being done on return, and `then` must own what it captures.
void AppState::extractingEntries(const QList<QUrl>& urls, std::function<void(const QList<QUrl>&)> then)
{
    if (std::ranges::none_of(urls, ArchiveBrowser::isInsideArchive)) {
        then(urls);
        return;
    }
    progress().start(extractionTitle(urls));
    // Runs by itself; the pointer is how it learns the state is gone.
    extractThenContinue(QPointer<AppState>(this), urls, std::move(then));
}

QCoro::Task<> AppState::extractThenContinue(QPointer<AppState> state, QList<QUrl> urls,
                                            std::function<void(const QList<QUrl>&)> then)
{
    QFuture<ArchiveBrowser::Materialized> extracting =
        QtConcurrent::run(&workPool(), [urls] { return ArchiveBrowser::materializeAll(urls); });
    const ArchiveBrowser::Materialized result = co_await extracting;
    if (!state)
        co_return;
    // Closes the progress begun in extractingEntries, before the alert and the continuation, so it
    // ends even when nothing could be extracted.
    state->progress().finish();
    // Failures and results are handled independently. When both are present, the alert is set and
    // the continuation still gets the URLs that came out; with no URLs it is not called.
    if (!result.failures.isEmpty())
        state->setAlertText(result.failures.join(u'\n'));
    if (!result.urls.isEmpty())
        then(result.urls);
}

void AppState::openExtracted(const QList<QUrl>& urls, const QList<FileItem>& items)
{
    // Worked out from the items now and captured as a bool, because the continuation receives only
    // URLs and the item list may be gone by then.
    const bool singleImage = items.size() == 1 && items.first().isImage;
    extractingEntries(urls, [this, singleImage](const QList<QUrl>& local) { openFiles(local, singleImage); });
}

void AppState::playSequence(const QList<QUrl>& urls)
{
    // Without this check an empty list would reach the continuation directly, where local.first()
    // needs an element.
    if (urls.isEmpty())
        return;
    extractingEntries(urls, [this](const QList<QUrl>& local) {
        if (sequencePlayerHandler_)
            sequencePlayerHandler_(local.first(), *this);
    });
}

void AppState::quickLook(const QList<QUrl>& urls)
{
    // Capturing the raw `this` relies on extractThenContinue, which tests its QPointer before it
    // calls the continuation.
    extractingEntries(urls, [this](const QList<QUrl>& local) {
        if (quickLookHandler_)
            quickLookHandler_(local);
    });
}

void AppState::copyToPasteboard(const QList<QUrl>& urls)
{
    copyToPasteboard(urls, false);
}

void AppState::copyToPasteboard(const QList<QUrl>& urls, bool markCut)
{
    extractingEntries(urls, [markCut](const QList<QUrl>& local) {
        // The copy comes before the mark, because the change count stored with the mark has to be
        // the one read after this copy. For archived entries, the mark holds the extracted URLs.
        FileOps::copyToPasteboard(local, [] { CutMark::shared().clear(); });
        if (markCut)
            CutMark::shared().mark(local, Clipboard::changeCount());
    });
}

void AppState::putInPocket(const QList<QUrl>& urls, int pocket)
{
    extractingEntries(urls, [this, pocket](const QList<QUrl>& local) {
        // Runs by itself; the pointer is how it learns the state is gone.
        copyIntoPocket(QPointer<AppState>(this), local, pocket);
    });
}

QCoro::Task<> AppState::copyIntoPocket(QPointer<AppState> state, QList<QUrl> urls, int pocket)
{
    // The pocket folder is resolved while the lambda is being built, on the calling thread. The
    // worker gets copies of the URLs and folder and does not touch the state.
    QFuture<int> copying =
        QtConcurrent::run(&workPool(), [urls, folder = state->shelf().pocketFolder(pocket)] { return ShelfStore::copyItems(urls, folder); });
    const int copied = co_await copying;
    if (!state)
        co_return;
    state->shelf().reload();
    // The difference is what was not copied: five URLs with three copied reports 2.
    state->showPocketSkipped(int(urls.size()) - copied);
}

} // namespace tarnwick
