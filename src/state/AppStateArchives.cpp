// The archive commands: packing the selection into a ZIP archive and the
// four ways of extracting the selected archives.

#include "state/AppState.h"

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

// Lets the commands that are not coroutines themselves hand back a task that has already ended.
// The bare co_return is what makes this a coroutine, so it has to stay.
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
    return displayName(archive) + QStringLiteral(": ") + reason.simplified();
}

} // namespace

QList<QUrl> AppState::selectedArchives() const
{
    QList<QUrl> archives;
    for (const FileItem& item : pane(activeSide_).activeTab()->selectedItems()) {
        if (ArchiveEngines::isArchiveName(lastPathComponent(item.url)))
            archives.append(item.url);
    }
    return archives;
}

// Beeps when the active tab shows no plain folder to write into, but ends silently when nothing is
// selected.
QCoro::Task<> AppState::compressToZIP()
{
    const TabModel* tab = pane(activeSide_).activeTab();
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

QCoro::Task<> AppState::zip(QList<QUrl> urls, QUrl folder)
{
    return zipRun(QPointer<AppState>(this), std::move(urls), std::move(folder));
}

// Works through the guarded pointer because the state can be destroyed while the packing is
// awaited, and takes its arguments by value so that they live in the coroutine's frame. Up to the
// first co_await the pointer needs no check: zip has just made it from a live object, and a QCoro
// task starts running at once.
QCoro::Task<> AppState::zipRun(QPointer<AppState> state, QList<QUrl> urls, QUrl folder)
{
    // Taken before the wait, since the user may switch tabs or sides while the archive is being
    // written.
    const QPointer<TabModel> tab = state->pane(state->activeSide_).activeTab();
    std::optional<QUrl> archive;
    try {
        QCoro::Task<std::optional<QUrl>> packing = FileOps::compress(urls, folder, state->progress());
        archive = co_await packing;
    } catch (const FileOps::CompressError& error) {
        if (state)
            state->setAlertText(error.message());
    }
    if (!state)
        co_return;
    // By now the tab may be closed or show another folder, where the new name means nothing. After
    // a compress error archive is still empty, so this is skipped, yet the refresh below still
    // runs.
    if (archive && tab && standardizedPath(tab->url()) == standardizedPath(folder))
        tab->selectWhenLoaded(lastPathComponent(*archive));
    state->refreshAll();
}

// Gives each archive a new folder beside it, while a single compressed file is unpacked straight
// into the folder that holds it. All pairs are built before extraction begins, so one archive
// without a free folder name stops the whole batch with nothing unpacked.
QCoro::Task<> AppState::extractHere()
{
    const QList<QUrl> archives = selectedArchives();
    if (archives.isEmpty()) {
        systemBeep();
        return finished();
    }
    QList<ExtractionPair> pairs;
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
        setAlertText(none.message());
        return finished();
    }
    // Only one archive with a folder of its own gives something to reveal. The flag single holds
    // the answer for the last archive looked at, so it says something about the selection only
    // when the size is 1.
    std::optional<QUrl> reveal;
    if (archives.size() == 1 && !single)
        reveal = pairs.front().second;
    return runExtraction(pairs, reveal, 0, true);
}

// Unlike extractHere, this puts the contents of each archive directly into its parent folder, so
// no free name is looked for and nothing is revealed.
QCoro::Task<> AppState::extractIntoThisFolder()
{
    const QList<QUrl> archives = selectedArchives();
    if (archives.isEmpty()) {
        systemBeep();
        return finished();
    }
    QList<ExtractionPair> pairs;
    for (const QUrl& archive : archives)
        pairs.append({archive, folderOf(archive)});
    return runExtraction(pairs, std::nullopt, 0, true);
}

QCoro::Task<> AppState::extractTo()
{
    const QList<QUrl> archives = selectedArchives();
    if (archives.isEmpty()) {
        systemBeep();
        return finished();
    }
    return extractToRun(QPointer<AppState>(this), archives, pane(activeSide_).activeTab()->url());
}

QCoro::Task<> AppState::extractToRun(QPointer<AppState> state, QList<QUrl> archives, QUrl startFolder)
{
    QCoro::Task<std::optional<QUrl>> choosing =
        state->prompter().ask(FileOps::FolderQuestion{startFolder, localized(QStringLiteral("Extract"))});
    const std::optional<QUrl> chosen = co_await choosing;
    if (!state || !chosen)
        co_return;
    // Each archive gets its own subfolder of the chosen folder, but it is the chosen folder itself
    // that is revealed afterwards.
    QList<ExtractionPair> pairs;
    try {
        for (const QUrl& archive : archives)
            pairs.append({archive, FileOps::duplicateURL(childURL(*chosen, Archive::folderName(lastPathComponent(archive))))});
    } catch (const FileOps::NoFreeName& none) {
        state->setAlertText(none.message());
        co_return;
    }
    QCoro::Task<> running = state->runExtraction(pairs, *chosen, 0, true);
    co_await running;
}

QCoro::Task<> AppState::extractAllIntoOneFolder()
{
    QList<QUrl> archives = selectedArchives();
    // The order matters later: the first archive decides the parent folder, and extraction follows
    // this order. Archives with equal names in different folders stay in selection order.
    std::ranges::stable_sort(archives, [](const QUrl& a, const QUrl& b) {
        return localizedStandardCompare(lastPathComponent(a), lastPathComponent(b)) < 0;
    });
    if (archives.size() < 2)
        return extractHere();
    return extractAllRun(QPointer<AppState>(this), archives);
}

QCoro::Task<> AppState::extractAllRun(QPointer<AppState> state, QList<QUrl> archives)
{
    const QList<int> missing = Archive::missingParts(archives);
    if (!missing.isEmpty()) {
        QCoro::Task<bool> asking = state->prompter().ask(Archive::missingPartsQuestion(missing));
        const bool anyway = co_await asking;
        if (!state || !anyway)
            co_return;
    }
    const QUrl parent = folderOf(archives.front());
    state->progress().start(localizedNumbers(QStringLiteral("Reading %lld archives"), {archives.size()}));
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
    // Ended before the destination is chosen, so the early return below leaves no progress
    // showing. runExtraction starts its own.
    state->progress().finish();
    const QString name = root ? *root : Archive::commonStem(archives);
    QUrl destination;
    try {
        destination = FileOps::duplicateURL(childURL(parent, name));
    } catch (const FileOps::NoFreeName& none) {
        state->setAlertText(none.message());
        co_return;
    }
    QList<ExtractionPair> pairs;
    for (const QUrl& archive : archives)
        pairs.append({archive, destination});
    // A shared top folder names the destination and is then stripped from the paths. If every
    // archive holds photos/a.jpg or the like, the file lands in the new photos folder as a.jpg,
    // not in photos/photos. Without a shared folder the strip count is 0. The last argument,
    // false, selects the extract overload that takes this count.
    QCoro::Task<> running = state->runExtraction(pairs, destination, root ? 1 : 0, false);
    co_await running;
}

// Starts the progress that extractionRun finishes, so the two belong together. When byEngine is
// true, stripComponents is ignored.
QCoro::Task<> AppState::runExtraction(QList<ExtractionPair> pairs, std::optional<QUrl> reveal, int stripComponents,
                                      bool byEngine)
{
    if (pairs.size() == 1)
        progress().start(localized(QStringLiteral("Extracting %1")).arg(displayName(pairs.front().first)));
    else
        progress().start(localizedNumbers(QStringLiteral("Extracting %lld archives"), {pairs.size()}));
    return extractionRun(QPointer<AppState>(this), std::move(pairs), std::move(reveal), stripComponents, byEngine);
}

// Extracts the pairs one after another. A failed archive does not stop the rest: its message is
// collected, and all messages go into one alert after the last pair.
QCoro::Task<> AppState::extractionRun(QPointer<AppState> state, QList<ExtractionPair> pairs,
                                      std::optional<QUrl> reveal, int stripComponents, bool byEngine)
{
    QStringList failures;
    FileOps::Renames renames;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const QUrl archive = pairs[i].first;
        const QUrl destination = pairs[i].second;
        state->progress().setDetail(displayName(archive));
        // Counts the archives already handled: with 4 pairs the values are 0, 0.25, 0.5 and 0.75.
        state->progress().setFraction(double(i) / double(pairs.size()));
        struct Outcome {
            QList<ArchiveEngines::Renamed> renamed;
            std::optional<QString> failure;
        };
        // An Error is caught on the worker and carried back as text, so awaiting the result does
        // not throw it and the loop can go on.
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
        if (!state)
            co_return;
        if (outcome.failure)
            failures << failureLine(archive, *outcome.failure);
        for (const auto& [wanted, got] : outcome.renamed)
            renames.append({lastPathComponent(wanted), lastPathComponent(got)});
    }

    if (!failures.isEmpty())
        state->setAlertText(failures.join(u'\n'));
    // A partial success still reveals the destination. The plain refresh is for a batch that
    // failed entirely or named no folder.
    if (failures.size() == pairs.size() || !reveal) {
        state->refreshAll();
    } else {
        TabModel* tab = state->pane(state->activeSide_).activeTab();
        // For a revealed /home/u/a, a tab showing /home/u selects a in its list, while a tab
        // elsewhere opens /home/u/a. The tab used is the one active now, not necessarily the one
        // the command was given in.
        if (FileOps::isSameLocation(folderOf(*reveal), tab->url())) {
            tab->selectWhenLoaded(lastPathComponent(*reveal));
            tab->reload();
        } else {
            tab->navigate(*reveal, true);
        }
    }
    state->showKeptBoth(renames);
    state->progress().finish();
}

} // namespace tarnwick
