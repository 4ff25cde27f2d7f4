// Opening the selection, and the extraction of browsed archives' entries
// that every command handing files outside the list goes through first.

#include "state/opening/OpeningCommands.h"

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
#include "state/opening/ViewHandlers.h"
#include "state/servers/Servers.h"
#include "state/shelf/PocketCommands.h"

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

// Called only when at least one URL is an archive entry, so the list is never empty here.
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
    if (!state)
        co_return;
    // The quick look path leaves without saving; the settings are saved only after an application
    // was asked to open the picture.
    if (!application) {
        state->quickLook(QList<QUrl>{url});
        co_return;
    }
    Workspace::open(url);
    state->save();
}

} // namespace

OpeningCommands::OpeningCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void OpeningCommands::openSelection(const std::optional<QList<QUrl>>& urls, bool fromCommand)
{
    TabModel* tab = state_.pane(state_.activeSide()).activeTab();
    // An absent list means the tab's selection, whereas a list that is given but empty means
    // nothing chosen. As a set, repeated URLs open once.
    const QSet<QUrl> chosen = urls ? QSet<QUrl>(urls->begin(), urls->end()) : tab->selection();
    if (chosen.isEmpty())
        return;
    QList<FileItem> items;
    // Walking the rows rather than the chosen set gives display order and drops URLs that are not
    // rows of this tab.
    for (const FileItem& item : tab->displayItems()) {
        if (chosen.contains(item.url))
            items.append(item);
    }
    // Settled before any folder is entered, as that may move the tab elsewhere. Inside an archive
    // the last argument below is false even when archive browsing is switched on.
    const bool insideArchive = ArchiveBrowser::split(tab->url()).has_value();
    const Opening::Plan plan =
        Opening::sort(items, state_.showPackageContents(), state_.browseArchives() && !insideArchive);

    if (!plan.folders.isEmpty()) {
        // With folders A, B and C chosen, A is entered here and the loop below opens B and C in
        // new tabs.
        const FileItem& first = plan.folders.first();
        if (fromCommand && first.isParentLink && tab->canGoUp()) {
            tab->goUp();
        } else {
            tab->navigate(first.url, true);
            // Fetched again because a locked tab may have sent the folder to a new tab. The path
            // comparison then keeps a tab that did not arrive at the folder from having its
            // selection changed.
            TabModel* shown = state_.pane(state_.activeSide()).activeTab();
            if (fromCommand && standardizedPath(shown->url()) == standardizedPath(first.url)) {
                shown->setPendingTop(true);
                // Names still waiting from an earlier request are dropped, so that they do not
                // compete with the first row for the selection.
                if (shown->pendingSelectionNames())
                    shown->setPendingSelectionNames(std::nullopt);
                shown->applyPendingSelection();
            }
        }
        for (const FileItem& folder : plan.folders.mid(1))
            state_.pane(state_.activeSide()).openTab(folder.url);
    }

    // A sequence row goes to the player only when it is the sole file and no folder was chosen.
    // Without a handler nothing opens, and the function still returns here.
    if (plan.folders.isEmpty() && plan.files.size() == 1 && plan.files.first().sequence) {
        if (state_.handlers().sequencePlayerHandler())
            state_.handlers().sequencePlayerHandler()(plan.files.first().url, state_);
        return;
    }
    // Files behind a server are handed over as rows, not as URLs for the desktop, together with
    // whichever tab is active after the folders were entered.
    if (!plan.files.isEmpty() && ServerBrowser::serverLocation(tab->url())) {
        // Runs by itself; the server actions report through the state.
        state_.servers().serverActions().open(
            state_, plan.files, QPointer<TabModel>(state_.pane(state_.activeSide()).activeTab()), plan.singleImage());
        return;
    }
    if (!plan.files.isEmpty() && insideArchive) {
        openExtracted(urlsOf(plan.files), plan.files);
        return;
    }
    // Also reached with no files at all, as when only folders were chosen; the empty list opens
    // nothing but still gets the settings saved.
    openFiles(urlsOf(plan.files), plan.singleImage());
}

void OpeningCommands::openFiles(const QList<QUrl>& urls, bool singleImage)
{
    switch (Opening::target(urls, singleImage)) {
    case Opening::Target::sequencePlayer:
        if (state_.handlers().sequencePlayerHandler())
            state_.handlers().sequencePlayerHandler()(urls.first(), state_);
        return;
    // Not awaited: openPicture goes on by itself, checks its pointer after the wait and does its
    // own saving, so the save below is not shared with it.
    case Opening::Target::picture: openPicture(QPointer<AppState>(&state_), urls.first()); return;
    case Opening::Target::workspace:
        for (const QUrl& url : urls)
            Workspace::open(url);
        state_.save();
        return;
    }
}

void OpeningCommands::extractingEntries(const QList<QUrl>& urls, std::function<void(const QList<QUrl>&)> then)
{
    // One archive entry is enough to send the whole list, plain files included, through the
    // extraction. An empty list has none, so its continuation runs at once.
    if (std::ranges::none_of(urls, ArchiveBrowser::isInsideArchive)) {
        then(urls);
        return;
    }
    state_.progress().start(extractionTitle(urls));
    // Runs by itself; the pointer is how it learns the state is gone.
    extractThenContinue(QPointer<AppState>(&state_), urls, std::move(then));
}

// The list and the continuation are taken by value, since the caller's references may end while
// the extraction runs.
QCoro::Task<> OpeningCommands::extractThenContinue(QPointer<AppState> state, QList<QUrl> urls,
                                            std::function<void(const QList<QUrl>&)> then)
{
    QFuture<ArchiveBrowser::Materialized> extracting =
        QtConcurrent::run(&workPool(), [urls] { return ArchiveBrowser::materializeAll(urls); });
    const ArchiveBrowser::Materialized result = co_await extracting;
    if (!state)
        co_return;
    // Ended before the alert and the continuation, so that the progress does not stay up while the
    // files are being opened or copied.
    state->progress().finish();
    if (!result.failures.isEmpty())
        state->setAlertText(result.failures.join(u'\n'));
    // A partial success goes on: of three entries with one failing, the alert gets one line and
    // the continuation two URLs. Continuations that capture the commands object rely on the state
    // check above, because the state owns that object.
    if (!result.urls.isEmpty())
        then(result.urls);
}

void OpeningCommands::openExtracted(const QList<QUrl>& urls, const QList<FileItem>& items)
{
    // Read from the rows because the continuation receives only URLs: one image row gives true,
    // two image rows give false.
    const bool singleImage = items.size() == 1 && items.first().isImage;
    extractingEntries(urls, [this, singleImage](const QList<QUrl>& local) { openFiles(local, singleImage); });
}

void OpeningCommands::copyToPasteboard(const QList<QUrl>& urls)
{
    copyToPasteboard(urls, false);
}

void OpeningCommands::copyToPasteboard(const QList<QUrl>& urls, bool markCut)
{
    extractingEntries(urls, [markCut](const QList<QUrl>& local) {
        // The write comes before the mark, because the mark needs the change count this write
        // produced. When an extraction yields nothing, this continuation does not run, and the
        // clipboard and an earlier mark stay as they were.
        FileOps::copyToPasteboard(local, [] { CutMark::shared().clear(); });
        if (markCut)
            CutMark::shared().mark(local, Clipboard::changeCount());
    });
}

void OpeningCommands::putInPocket(const QList<QUrl>& urls, int pocket)
{
    extractingEntries(urls, [this, pocket](const QList<QUrl>& local) {
        // Runs by itself; the pointer is how it learns the state is gone.
        copyIntoPocket(QPointer<AppState>(&state_), local, pocket);
    });
}

QCoro::Task<> OpeningCommands::copyIntoPocket(QPointer<AppState> state, QList<QUrl> urls, int pocket)
{
    // The pocket's folder is looked up while the lambda is built, on the calling thread, so the
    // worker holds copies and does not touch the state.
    QFuture<int> copying =
        QtConcurrent::run(&workPool(), [urls, folder = state->shelf().pocketFolder(pocket)] { return ShelfStore::copyItems(urls, folder); });
    const int copied = co_await copying;
    if (!state)
        co_return;
    state->shelf().reload();
    // Five files with three copied report two skipped. The count starts from the extracted list,
    // so entries that already failed to extract were told in the alert and are not counted again.
    state->pockets().showPocketSkipped(int(urls.size()) - copied);
}

} // namespace tarnwick
