// The archive commands: packing the selection into a ZIP archive and the
// four ways of extracting the selected archives.

#include "state/archives/ArchiveCommands.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveEntryArrival.h"
#include "actions/archives/ArchiveRemoval.h"
#include "actions/archives/ZipEditing.h"
#include "core/fileops/DragTypes.h"
#include "core/fileops/DropKeys.h"
#include "core/fileops/KeptBothSummary.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/ServerLocation.h"
#include "platform/Error.h"
#include "remote/cloud/CloudSync.h"
#include "state/opening/OpeningCommands.h"

#include <QPointer>
#include <iterator>

#include "actions/archives/ArchiveEngines.h"
#include "actions/archives/ArchiveNames.h"
#include "actions/archives/ArchiveQuestions.h"
#include "actions/archives/Extraction.h"
#include "core/fileops/FileOpsZip.h"
#include "core/fileops/PlacementChecks.h"
#include "core/files/ArchiveExtensions.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ResolvedPath.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/PaneModel.h"
#include "platform/files/NativePath.h"
#include "platform/sound/SystemBeep.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedStandardCompare.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <variant>

namespace tarnwick {
namespace {

// An already completed task, so a command that is not a coroutine can end early with the same
// return type as one that starts work.
QCoro::Task<> finished()
{
    co_return;
}

QUrl folderOf(const QUrl& url)
{
    return fileURL(parentPath(url));
}

// Whether the engine that reads the archive only decompresses one file,
// which then lands beside the archive instead of in a folder of its own. An
// archive no installed engine reads is not: its extraction tells why.
bool isSingleFile(const QUrl& archive)
{
    try {
        return std::holds_alternative<ArchiveEngines::Single>(ArchiveEngines::tool(archive, ArchiveEngines::find));
    } catch (const ArchiveEngines::Failure&) {
        return false;
    }
}

// One line of the alert: a tool's own message may run over several.
QString failureLine(const QUrl& archive, const QString& reason)
{
    // Line breaks and runs of spaces become single spaces, so "bad\n  header" reads "bad header"
    // and the alert keeps one line per archive when the failures are joined.
    return displayName(archive) + QStringLiteral(": ") + reason.simplified();
}

} // namespace

ArchiveCommands::ArchiveCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

QList<QUrl> ArchiveCommands::selectedArchives() const
{
    QList<QUrl> archives;
    for (const FileItem& item : state_.pane(state_.activeSide()).activeTab()->selectedItems()) {
        if (ArchiveEngines::isArchiveName(lastPathComponent(item.url)))
            archives.append(item.url);
    }
    return archives;
}

// Reads the folder and the selection before any work starts and passes copies on, so a later
// change of selection does not alter what is packed.
QCoro::Task<> ArchiveCommands::compressToZIP()
{
    const TabModel* tab = state_.pane(state_.activeSide()).activeTab();
    const std::optional<QUrl> folder = tab->plainFolderURL();
    if (!folder) {
        systemBeep();
        return finished();
    }
    const QSet<QUrl> selected = tab->selectedURLs();
    if (selected.isEmpty())
        return finished();
    // In list order, so a single item names the archive the same way each time.
    QList<QUrl> urls;
    for (const FileItem& item : tab->selectedItems())
        urls.append(item.url);
    return zip(urls, *folder);
}

// The work runs in a static coroutine that holds a QPointer instead of `this`: the state owns this
// object, and both can be gone by the time the packing ends.
QCoro::Task<> ArchiveCommands::zip(QList<QUrl> urls, QUrl folder)
{
    return zipRun(QPointer<AppState>(&state_), std::move(urls), std::move(folder));
}

QCoro::Task<> ArchiveCommands::zipRun(QPointer<AppState> state, QList<QUrl> urls, QUrl folder)
{
    // Taken before the wait, so switching tabs meanwhile does not send the selection to another
    // tab. The QPointer turns null if the tab is closed.
    const QPointer<TabModel> tab = state->pane(state->activeSide()).activeTab();
    std::optional<QUrl> archive;
    try {
        QCoro::Task<std::optional<QUrl>> packing = FileOps::compress(urls, folder, state->progress());
        archive = co_await packing;
    } catch (const FileOps::CompressError& error) {
        // The archive stays empty after this, and the run still goes on to the refresh below.
        if (state)
            state->setAlertText(error.message());
    }
    // Needed after the wait, since the state may have been destroyed during it.
    if (!state)
        co_return;
    // The tab may have moved to another folder while packing ran, where the archive's name would
    // mean nothing.
    if (archive && tab && standardizedPath(tab->url()) == standardizedPath(folder))
        tab->selectWhenLoaded(lastPathComponent(*archive));
    state->refreshAll();
}

QCoro::Task<> ArchiveCommands::extractHere()
{
    const QList<QUrl> archives = selectedArchives();
    if (archives.isEmpty()) {
        systemBeep();
        return finished();
    }
    QList<ExtractionPair> pairs;
    // Keeps the answer for the last archive only. That is enough, because it is read below just
    // when there is exactly one.
    bool single = false;
    try {
        for (const QUrl& archive : archives) {
            single = isSingleFile(archive);
            const QUrl holder = folderOf(archive);
            if (single)
                pairs.append({archive, holder});
            else
                pairs.append({archive, FileOps::duplicateURL(childURL(holder, Archive::folderName(lastPathComponent(archive))))});
        }
    } catch (const FileOps::NoFreeName& none) {
        // Every destination is worked out before the first extraction starts, so one archive
        // without a free name stops the whole command and none is extracted.
        state_.setAlertText(none.message());
        return finished();
    }
    std::optional<QUrl> reveal;
    // A single decompressed file has no folder of its own to select, and several archives have no
    // one folder, so both cases leave this empty and end in a refresh.
    if (archives.size() == 1 && !single)
        reveal = pairs.front().second;
    return runExtraction(pairs, reveal, 0, true);
}

QCoro::Task<> ArchiveCommands::extractIntoThisFolder()
{
    const QList<QUrl> archives = selectedArchives();
    if (archives.isEmpty()) {
        systemBeep();
        return finished();
    }
    QList<ExtractionPair> pairs;
    // The destination is the existing folder, without a search for a free name; clashes are left
    // to the extraction, which reports the names it changed.
    for (const QUrl& archive : archives)
        pairs.append({archive, folderOf(archive)});
    return runExtraction(pairs, std::nullopt, 0, true);
}

QCoro::Task<> ArchiveCommands::extractTo()
{
    const QList<QUrl> archives = selectedArchives();
    if (archives.isEmpty()) {
        systemBeep();
        return finished();
    }
    // The selection and the start folder are read now, so what the user does while the question is
    // open does not change which archives are extracted.
    return extractToRun(QPointer<AppState>(&state_), archives, state_.pane(state_.activeSide()).activeTab()->url());
}

QCoro::Task<> ArchiveCommands::extractToRun(QPointer<AppState> state, QList<QUrl> archives, QUrl startFolder)
{
    QCoro::Task<std::optional<QUrl>> choosing =
        state->prompter().ask(FileOps::FolderQuestion{startFolder, localized(QStringLiteral("Extract"))});
    const std::optional<QUrl> chosen = co_await choosing;
    // The pointer is tested first because the question may outlive the state. No chosen folder
    // means the user backed out, and nothing is said.
    if (!state || !chosen)
        co_return;
    QList<ExtractionPair> pairs;
    try {
        for (const QUrl& archive : archives)
            pairs.append({archive, FileOps::duplicateURL(childURL(*chosen, Archive::folderName(lastPathComponent(archive))))});
    } catch (const FileOps::NoFreeName& none) {
        state->setAlertText(none.message());
        co_return;
    }
    // Reveals the chosen folder, not the new folders inside it: a tab showing its parent selects
    // it, any other tab goes to it.
    QCoro::Task<> running = state->archives().runExtraction(pairs, *chosen, 0, true);
    co_await running;
}

QCoro::Task<> ArchiveCommands::extractAllIntoOneFolder()
{
    QList<QUrl> archives = selectedArchives();
    // The first archive decides where the new folder goes, so sorting by name makes that
    // independent of how the list is ordered. Archives of equal name keep their list order.
    std::ranges::stable_sort(archives, [](const QUrl& a, const QUrl& b) {
        return localizedStandardCompare(lastPathComponent(a), lastPathComponent(b)) < 0;
    });
    // An empty selection also goes this way and gets its beep from `extractHere`, which reads the
    // selection again itself.
    if (archives.size() < 2)
        return extractHere();
    return extractAllRun(QPointer<AppState>(&state_), archives);
}

QCoro::Task<> ArchiveCommands::extractAllRun(QPointer<AppState> state, QList<QUrl> archives)
{
    const QList<int> missing = Archive::missingParts(archives);
    if (!missing.isEmpty()) {
        QCoro::Task<bool> asking = state->prompter().ask(Archive::missingPartsQuestion(missing));
        const bool anyway = co_await asking;
        // Declining ends the command before any progress has started, so there is nothing to
        // finish.
        if (!state || !anyway)
            co_return;
    }
    const QUrl parent = folderOf(archives.front());
    state->progress().start(localizedNumbers(QStringLiteral("Reading %lld archives"), {archives.size()}));
    // Listing the archives takes file access, so it runs on the work pool with its own copy of the
    // list while the main thread stays free.
    QFuture<std::optional<QString>> reading = QtConcurrent::run(&workPool(), [archives]() -> std::optional<QString> {
        try {
            return Archive::commonTopFolder(archives);
        } catch (const Error&) {
            // An archive bsdtar cannot list shares no folder with the others.
            return std::nullopt;
        }
    });
    const std::optional<QString> root = co_await reading;
    if (!state)
        co_return;
    // Ends the reading job before `runExtraction` starts one of its own on the same progress
    // object.
    state->progress().finish();
    // If all archives share the top folder "Photos", the destination takes that name and one level
    // is dropped, so Photos/a.jpg lands in the new folder as a.jpg and not under a second Photos.
    // Without a shared folder the common stem names it and no level is dropped.
    const QString name = root ? *root : Archive::commonStem(archives);
    QUrl destination;
    try {
        destination = FileOps::duplicateURL(childURL(parent, name));
    } catch (const FileOps::NoFreeName& none) {
        state->setAlertText(none.message());
        co_return;
    }
    QList<ExtractionPair> pairs;
    // All pairs get the same destination, which is how the parts come together in one folder.
    for (const QUrl& archive : archives)
        pairs.append({archive, destination});
    QCoro::Task<> running = state->archives().runExtraction(pairs, destination, root ? 1 : 0, false);
    co_await running;
}

QCoro::Task<> ArchiveCommands::runExtraction(QList<ExtractionPair> pairs, std::optional<QUrl> reveal,
                                             int stripComponents, bool byEngine)
{
    // The progress starts here, ahead of the coroutine, which only updates and finishes it.
    // `stripComponents` matters only when `byEngine` is false, as the engine's call takes no such
    // number.
    if (pairs.size() == 1)
        state_.progress().start(localized(QStringLiteral("Extracting %1")).arg(displayName(pairs.front().first)));
    else
        state_.progress().start(localizedNumbers(QStringLiteral("Extracting %lld archives"), {pairs.size()}));
    return extractionRun(QPointer<AppState>(&state_), std::move(pairs), std::move(reveal), stripComponents, byEngine);
}

QCoro::Task<> ArchiveCommands::extractionRun(QPointer<AppState> state, QList<ExtractionPair> pairs,
                                      std::optional<QUrl> reveal, int stripComponents, bool byEngine)
{
    QStringList failures;
    FileOps::Renames renames;
    // Each extraction is awaited before the next begins, so archives that share a destination
    // never write to it at the same time.
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QUrl archive = pairs[i].first;
        const QUrl destination = pairs[i].second;
        state->progress().setDetail(displayName(archive));
        // Counts the archives already handled: four of them give 0, 0.25, 0.5 and 0.75. The
        // fraction does not move within one archive.
        state->progress().setFraction(double(i) / double(pairs.size()));
        struct Outcome {
            QList<ArchiveEngines::Renamed> renamed;
            std::optional<QString> failure;
        };
        // An Error is caught on the worker and brought back as data, so one bad archive adds a
        // line to the alert and the loop goes on with the next.
        QFuture<Outcome> extracting = QtConcurrent::run(&workPool(), [archive, destination, stripComponents, byEngine] {
            Outcome outcome;
            try {
                outcome.renamed = byEngine ? Archive::extract(archive, destination)
                                           : Archive::extract(archive, destination, stripComponents);
            } catch (const Error& error) {
                outcome.failure = error.message();
            }
            return outcome;
        });
        const Outcome outcome = co_await extracting;
        // With the state gone there is nowhere to report to, and the remaining archives are not
        // started.
        if (!state)
            co_return;
        if (outcome.failure)
            failures << failureLine(archive, *outcome.failure);
        // Empty after a failure, because the throw skips the assignment to `renamed`.
        for (const auto& [wanted, got] : outcome.renamed)
            renames.append({lastPathComponent(wanted), lastPathComponent(got)});
    }

    if (!failures.isEmpty())
        state->setAlertText(failures.join(u'\n'));
    // One success is enough to reveal: with three pairs, two failures still show the folder, while
    // three only refresh the tabs.
    if (failures.size() == pairs.size() || !reveal) {
        state->refreshAll();
    } else {
        // Looked up after the waits, so this is the tab active at the end, which may not be the
        // one the command began in.
        TabModel* tab = state->pane(state->activeSide()).activeTab();
        if (FileOps::isSameLocation(folderOf(*reveal), tab->url())) {
            // The selection is asked for before the reload, so it is already pending when the new
            // listing arrives.
            tab->selectWhenLoaded(lastPathComponent(*reveal));
            tab->reload();
        } else {
            tab->navigate(*reveal, true);
        }
    }
    state->showKeptBoth(renames);
    state->progress().finish();
}

QCoro::Task<> ArchiveCommands::removeFromArchives(QList<QUrl> urls)
{
    // Planned before the first removal, so later changes do not reach it.
    const QList<ArchiveBrowser::Removal> plan = ArchiveBrowser::removalPlan(urls);
    // Guards `this` as well as the state: the state owns this object, so after a wait no member
    // may be touched until the pointer has been tested.
    const QPointer<AppState> self(&state_);
    for (const ArchiveBrowser::Removal& removal : plan) {
        QFuture<std::optional<QString>> removing =
            QtConcurrent::run(&workPool(), [removal]() -> std::optional<QString> {
                try {
                    // All paths planned for one archive go in a single call, and a failure is
                    // reported once for that archive.
                    ArchiveBrowser::remove(removal.paths, removal.archive);
                    return std::nullopt;
                } catch (const Error& error) {
                    return error.message();
                }
            });
        const std::optional<QString> failure = co_await removing;
        if (!self)
            co_return;
        // Success is silent, and a failure does not end the loop, so later archives still get
        // their turn.
        if (!failure)
            continue;
        AppNotice notice;
        notice.title = localized(QStringLiteral("Couldn’t remove from %1")).arg(displayName(removal.archive));
        notice.text = *failure;
        state_.showNotice(notice, AppState::kTransferSeconds);
    }
}

bool ArchiveCommands::dropIntoArchive(const QList<QUrl>& urls, const QUrl& archive, const QString& path,
                               const DropKeys& keys)
{
    if (!archive.fileName().endsWith(u".zip", Qt::CaseInsensitive)) {
        state_.showNotice(AppNotice{.title = localized(QStringLiteral("Can’t add to %1")).arg(displayName(archive)),
                             .text = localized(QStringLiteral("Dragging adds files to ZIP archives only.")),
                             .action = std::nullopt,
                             .failed = false},
                   AppState::kTransferSeconds);
        return false;
    }
    const QString target = standardizedPath(archive);
    QList<QUrl> kept;
    // Dropping a.zip itself, an entry of a.zip and b.txt onto a.zip keeps only b.txt. Standardised
    // paths are compared, so another spelling of the same path is recognised too.
    std::ranges::copy_if(urls, std::back_inserter(kept), [&](const QUrl& url) {
        if (standardizedPath(url) == target)
            return false;
        const auto inside = ArchiveBrowser::split(url);
        return !inside || standardizedPath(inside->first) != target;
    });
    if (kept.isEmpty()) {
        systemBeep();
        return false;
    }
    // zip leaves the archive it writes out of a folder that holds it, and a
    // move would then take the folder, archive and all, to the Trash.
    if (!canDrop(kept, archive))
        return false;
    // Decided from the URLs as dropped, before entries of other archives are replaced by extracted
    // copies.
    const bool move = archiveDropMoves(keys, kept, archive);
    // The callback receives local copies to add, but `kept` goes along too, because a move has to
    // take away the originals and not those copies. The captures are by value, since this function
    // may have returned by then.
    state_.opening().extractingEntries(kept, [this, archive, path, move, kept](const QList<QUrl>& local) {
        // Runs by itself and reports through the state.
        addToArchive(local, archive, path, move, kept);
    });
    return true;
}

} // namespace tarnwick
