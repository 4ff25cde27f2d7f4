// Copying and moving into folders: the one entry every command and drop
// goes through, the local transfer around the copy engine, and taking
// moved entries out of their archives.

#include "state/transfers/TransferCommands.h"

#include "core/panes/TabModel.h"
#include "state/AppState.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveEntryArrival.h"
#include "actions/archives/ArchiveRemoval.h"
#include "actions/archives/ZipEditing.h"
#include "core/fileops/KeptBothSummary.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "core/files/ServerLocation.h"
#include "core/jobs/OperationProgress.h"
#include "platform/Error.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "remote/cloud/CloudSync.h"
#include "state/archives/ArchiveCommands.h"
#include "state/disks/Disks.h"
#include "state/opening/OpeningCommands.h"
#include "state/servers/Servers.h"

#include <QCoro/QCoroFuture>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <iterator>

namespace tarnwick {
namespace {

// Two URLs count as one item when either their standardized or their resolved paths agree. The
// resolved pair is worked out only when the standardized one differs.
bool isSameItem(const QUrl& a, const QUrl& b)
{
    return standardizedPath(a) == standardizedPath(b) || resolvedPath(a) == resolvedPath(b);
}

bool behindServer(const QUrl& url)
{
    return ServerBrowser::serverLocation(url).has_value();
}

} // namespace

TransferCommands::TransferCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

void TransferCommands::transfer(const QList<QUrl>& sources, const QUrl& destination, bool move)
{
    if (sources.isEmpty() || ArchiveBrowser::split(destination))
        return;
    // The server test comes before any extraction: a list that mixes server files with archive
    // entries goes whole to transferFromServers, and nothing is extracted for it here.
    if (!behindServer(destination)) {
        if (std::ranges::any_of(sources, behindServer)) {
            // Runs by itself and reports through the state.
            state_.servers().transferFromServers(sources, destination, move);
            return;
        }
        // Read from the caller's URLs now, because the list handed to the callback holds extracted
        // copies, which no longer look like archive entries.
        const bool fromArchive = std::ranges::any_of(sources, ArchiveBrowser::isInsideArchive);
        state_.opening().extractingEntries(sources,
                                           [this, sources, destination, move, fromArchive](const QList<QUrl>& local) {
                                               // The returned task is dropped on purpose: a QCoro
                                               // task starts at once and runs on without its
                                               // handle. Both lists are passed, since `sources`
                                               // still names the entries that `local` replaced.
                                               transferLocally(local, destination, move, fromArchive, sources);
                                           });
        return;
    }
    if (move && ServerBrowser::sameServer(sources, destination)) {
        state_.servers().serverActions().move(state_, sources, destination);
        return;
    }
    state_.opening().extractingEntries(
        sources, [this, destination](const QList<QUrl>& local) { state_.servers().startUpload(local, destination); });
}

// Every parameter is taken by value, so the coroutine's frame keeps its own copies; references
// could dangle after the first co_await, when the caller has long returned.
QCoro::Task<> TransferCommands::transferLocally(QList<QUrl> sources, QUrl destination, bool move, bool fromArchive,
                                        QList<QUrl> requested)
{
    // The state owns this object and may go away during a wait. After each co_await `self` is
    // tested before `state_` or a member is used again.
    const QPointer<AppState> self(&state_);

    std::optional<CloudDisks::Disk> sourceDisk;
    for (const QUrl& source : std::as_const(sources)) {
        // Stops at the first source on a cloud disk. When none is, the last assignment leaves the
        // optional empty and the wait below is skipped.
        if ((sourceDisk = CloudDisks::disk(source, state_.disks().cloudDisks())))
            break;
    }
    // A request with archive entries never counts as moving within the disk, because its entries
    // are copied. A destination on no cloud disk gives an empty optional, which differs from
    // `sourceDisk`.
    const bool movingWithinDisk = move && !fromArchive && sourceDisk
        && CloudDisks::disk(destination, state_.disks().cloudDisks()) == sourceDisk;
    if (sourceDisk && !movingWithinDisk) {
        const QString title = move && !fromArchive ? localized(QStringLiteral("Moving…"))
                                                   : localized(QStringLiteral("Copying…"));
        auto waiting = CloudSync::download(sources, sourceDisk->title, state_.progress(), state_.cloudPlaceholders(),
                                           state_.sharedClock(), title);
        const qsizetype waited = co_await waiting;
        // `self` comes first, as the progress belongs to the state. The cancelled flag counts only
        // after a real wait: with 0 waited for, the run goes on.
        if (!self || (waited > 0 && state_.progress().cancelled()))
            co_return;
    }

    // Entries come as extracted copies, which are always copied: their move
    // ends by taking them out of the archive once they arrived. The plain
    // files of the same request really move, in a run of their own.
    QList<QUrl> plain = sources;
    QList<QUrl> extracted;
    // A source that also stands in `requested` was never extracted. For a request of a.txt and an
    // entry b.txt, `sources` holds a.txt and a copy of b.txt: a.txt goes to `plain`, the copy to
    // `extracted`. Any other run keeps everything in `plain`.
    if (move && fromArchive) {
        plain.clear();
        for (const QUrl& source : std::as_const(sources))
            (requested.contains(source) ? plain : extracted).append(source);
    }
    const FileOps::OperationContext context{state_.progress(), OperationJournal::shared(), state_.prompter()};
    auto movingPlain = FileOps::copyOrMove(plain, destination, move, state_.nameConflicts(), context);
    FileOps::Renames renames = co_await movingPlain;
    if (!self)
        co_return;
    // The list is empty unless this is a move with archive entries. The renames of both runs are
    // joined, because the arrival check, the selection and the notice below all need them.
    auto copyingExtracted = FileOps::copyOrMove(extracted, destination, false, state_.nameConflicts(), context);
    renames += co_await copyingExtracted;
    if (!self)
        co_return;

    if (move && fromArchive) {
        // Taken from `requested`, since only the original URLs tell which archive and entry to
        // remove.
        QList<QUrl> entries;
        std::ranges::copy_if(requested, std::back_inserter(entries), ArchiveBrowser::isInsideArchive);
        // The check lists the archives, so it runs off the main thread.
        QFuture<QList<QUrl>> checking = QtConcurrent::run(&workPool(), [entries, destination, renames] {
            // Works on the lambda's own copies of the lists, so the pool thread touches neither
            // the state nor this coroutine's variables.
            QList<QUrl> arrived;
            std::ranges::copy_if(entries, std::back_inserter(arrived), [&](const QUrl& entry) {
                return archiveEntryArrived(entry, destination, renames);
            });
            return arrived;
        });
        const QList<QUrl> arrived = co_await checking;
        if (!self)
            co_return;
        auto removing = state_.archives().removeFromArchives(arrived);
        co_await removing;
        if (!self)
            co_return;
    }

    QStringList names;
    for (const QUrl& source : std::as_const(sources))
        names.append(lastPathComponent(source));
    // The names are left pending in the tabs before the refresh, so that the listings it brings
    // can select them.
    selectArrived(names, destination, renames);
    state_.refreshAll();
    state_.showKeptBoth(renames);
}

void TransferCommands::selectArrived(const QStringList& names, const QUrl& destination, const FileOps::Renames& renames)
{
    QSet<QString> finalNames;
    for (const QString& name : names) {
        // With a rename pair of "a.txt" and "a 2.txt", the name a.txt becomes a 2.txt; a name
        // without a pair stays as it is.
        const auto renamed = std::ranges::find(renames, name, &std::pair<QString, QString>::first);
        finalNames.insert(renamed == renames.end() ? name : renamed->second);
    }
    // An empty set is contained in every listing, so going on would replace the pending selection
    // of each matching tab with nothing.
    if (finalNames.isEmpty())
        return;
    const QList<TabModel*> tabs = state_.allTabs();
    for (TabModel* tab : tabs) {
        if (tab->virtualTitle() || !isSameItem(tab->url(), destination))
            continue;
        tab->setPendingTop(false);
        tab->setPendingSelectionNames(finalNames);
        // Rows that show only some of the names are from before the
        // transfer: selecting those now would end the wait for the others,
        // so the tab's next listing selects them all.
        QSet<QString> listed;
        for (const FileItem& item : tab->items())
            listed.insert(lastPathComponent(item.url));
        // Asks whether all the names are listed: for a.txt and b.txt, rows with only a.txt leave
        // the selection pending.
        if (listed.contains(finalNames))
            tab->applyPendingSelection();
    }
}

} // namespace tarnwick
