// Bringing saved servers' items onto this computer: fetching copies to open
// or pass on, downloading files into a local folder after asking about
// every taken name, and opening.

#include "state/SavedServerActions.h"

#include "core/fileops/FileOpsConflicts.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "core/files/ServerLocation.h"
#include "core/jobs/OperationProgress.h"
#include "core/panes/TabModel.h"
#include "platform/files/NativePath.h"
#include "platform/files/NewName.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/servers/DownloadPart.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerListing.h"
#include "remote/servers/ServerTemporaryFolders.h"
#include "remote/servers/ServerTransferJob.h"
#include "state/AppState.h"
#include "state/ServerTickReporter.h"
#include "state/ServerWork.h"
#include "state/opening/OpeningCommands.h"

#include <QDir>
#include <QUuid>

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace tarnwick {
namespace {

// The engines' ticks, throttled for the progress line.
ServerBrowser::Progress ticksTo(const std::shared_ptr<ServerTickReporter>& reporter)
{
    return [reporter](const ServerBrowser::Tick& tick) { reporter->report(tick); };
}

// Moves the local item to the Trash (lending a folder of the user's owner
// write for the move); its place there, or none when none is known. Throws
// when the item stays.
QCoro::Task<std::optional<QUrl>> setAside(QUrl target)
{
    return onWorkPool([target] { return FileOps::trashWithOwnerWrite(target); });
}

// Puts back every set-aside item whose place is free again; whether any is
// still in the Trash afterwards.
QCoro::Task<bool> putBack(QList<std::pair<QUrl, QUrl>> items)
{
    return onWorkPool([items] {
        restoreSetAside(items);
        return std::any_of(items.begin(), items.end(), [](const auto& pair) {
            struct stat status {};
            return ::lstat(nativePath(pair.second).constData(), &status) == 0;
        });
    });
}

// The name of the first download that ended as a kept part, if any did.
std::optional<QString> keptPart(const QList<ServerBrowser::FileDownload>& downloads)
{
    for (const ServerBrowser::FileDownload& download : downloads) {
        const std::optional<RemoteEntry> entry = ServerBrowser::cachedEntry(download.url);
        if (entry && ServerBrowser::isDownloadPart(nativePath(download.to), download.url, *entry))
            return lastPathComponent(download.to);
    }
    return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<QList<QUrl>>> SavedServerActions::fetchFromServer(AppState& state, QList<QUrl> urls)
{
    if (urls.isEmpty() || !ServerBrowser::serverLocation(urls.first()))
        co_return QList<QUrl>{};
    const QString server = displayName(urls.first());
    // Each fetch gets a folder of its own, so copies of two fetches never
    // meet and nothing of an earlier one is replaced.
    const QString folder = ServerBrowser::temporaryFoldersRoot() + u'/'
        + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    const QPointer<AppState> self(&state);
    const QPointer<OperationProgress> progress(&state.progress());
    progress->start(localized(QStringLiteral("Downloading from %1")).arg(server));
    // The engine lists and walks everything before the first byte moves.
    progress->setDetail(localized(QStringLiteral("Reading the folder list…")));
    progress->setFraction(0);
    const auto reporter = std::make_shared<ServerTickReporter>(*progress);
    const std::shared_ptr<CancelFlag> cancel = progress->cancelFlag();
    const ServerBrowser::Connect connect = connect_;
    auto copies = std::make_shared<QList<QUrl>>();
    auto fetching = onServer([=] {
        // A folder that can't be made is not a failure of its own: the
        // engine meets it and says what went wrong.
        QDir().mkpath(folder);
        *copies = ServerBrowser::download(urls, fileURL(folder), ticksTo(reporter), *cancel, connect);
    });
    const std::optional<ServerFailure> failure = co_await fetching;
    if (!self || !progress)
        co_return std::nullopt;
    if (failure) {
        if (!failure->cancelled)
            showServerFailure(state, "Download from %1", server, failure->text);
        progress->finish();
        co_return std::nullopt;
    }
    progress->finish();
    co_return *copies;
}

QCoro::Task<bool> SavedServerActions::downloadFromServer(AppState& state, QList<QUrl> files, QUrl folder)
{
    if (files.isEmpty() || !ServerBrowser::serverLocation(files.first()))
        co_return true;
    const QString server = displayName(files.first());
    // Names come from the server: each is checked as a name before a local
    // path is made of it, so none leads out of the folder.
    for (const QUrl& file : std::as_const(files)) {
        const QString name = lastPathComponent(file);
        if (!isUsableName(name)) {
            showServerFailure(state, "Download from %1", server,
                              localized(QStringLiteral("Server sent an unsafe name: ")) + name);
            co_return false;
        }
    }
    const QPointer<AppState> self(&state);
    const ServerBrowser::Connect connect = connect_;
    std::optional<ConflictChoice> general;
    if (state.nameConflicts() == NameConflicts::keepBoth)
        general = ConflictChoice::keepBoth;
    // An interrupted download is always asked about, whatever the setting.
    std::optional<ConflictChoice> resumable;
    QList<ServerBrowser::FileDownload> downloads;
    QList<std::pair<QUrl, QUrl>> setAsideItems;

    for (const QUrl& file : std::as_const(files)) {
        const std::optional<RemoteEntry> entry = ServerBrowser::cachedEntry(file);
        const QUrl target = childURL(folder, lastPathComponent(file));
        // Only a part this program kept of this very file is continued,
        // never a file of the user's that happens to be shorter.
        auto looking = onWorkPool([target, file, entry] {
            return std::pair(localFacts(target), entry && ServerBrowser::isDownloadPart(nativePath(target), file, *entry));
        });
        const auto [facts, isPart] = co_await looking;
        if (!self)
            co_return false;
        if (!facts.exists) {
            downloads.append({file, target, false, true});
            continue;
        }
        ConflictQuestion question;
        question.src = file;
        question.dst = target;
        question.canResume = isPart;
        question.srcSize = entry ? entry->size : 0;
        if (entry)
            question.srcDate = entry->modified;
        question.dstSize = facts.size;
        question.dstDate = facts.modified;
        std::optional<ConflictChoice>& slot = question.canResume ? resumable : general;
        auto asking = FileOps::askConflict(state.prompter(), question, slot);
        ConflictChoice choice = co_await asking;
        if (!self)
            co_return false;
        if (choice == ConflictChoice::update)
            choice = updateCopies(question.srcDate, facts.modified) ? ConflictChoice::replace : ConflictChoice::skip;
        if (choice == ConflictChoice::resume && !question.canResume)
            choice = ConflictChoice::replace;

        switch (choice) {
        case ConflictChoice::stop: {
            auto restoring = putBack(setAsideItems);
            co_await restoring;
            co_return false;
        }
        case ConflictChoice::resume:
            downloads.append({file, target, true});
            break;
        case ConflictChoice::keepBoth: {
            auto naming = onWorkPool([target] { return FileOps::numberedURL(target, true); });
            try {
                const QUrl numbered = co_await naming;
                downloads.append({file, numbered, false, true});
            } catch (const Error& error) {
                if (!self)
                    co_return false;
                showServerFailure(state, "Download from %1", server, error.message());
            }
            break;
        }
        case ConflictChoice::replace: {
            // The old item goes to the Trash before anything arrives, so it
            // can come back when the new one does not.
            auto trashing = setAside(target);
            try {
                const std::optional<QUrl> place = co_await trashing;
                if (place)
                    setAsideItems.append({target, *place});
                downloads.append({file, target, false});
            } catch (const Error&) {
                if (!self)
                    co_return false;
                showServerFailure(state, "Download from %1", server,
                                  localized(QStringLiteral(
                                      "“%1” couldn’t be moved to the Trash, so it was left in place and not replaced."))
                                      .arg(lastPathComponent(target)));
            }
            break;
        }
        default:
            break;
        }
        if (!self)
            co_return false;
    }
    if (downloads.isEmpty())
        co_return true;

    const QPointer<OperationProgress> progress(&state.progress());
    progress->start(localized(QStringLiteral("Downloading from %1")).arg(server));
    const auto reporter = std::make_shared<ServerTickReporter>(*progress);
    const std::shared_ptr<CancelFlag> cancel = progress->cancelFlag();
    auto downloading = onServer(
        [=] { ServerBrowser::downloadFiles(downloads, ticksTo(reporter), *cancel, connect); });
    const std::optional<ServerFailure> failure = co_await downloading;
    // A replaced item whose new copy did not arrive comes back.
    auto restoring = putBack(setAsideItems);
    const bool originalsInTrash = co_await restoring;
    // What a failed download left is read from the disk, not assumed.
    std::optional<QString> kept;
    if (failure && !failure->cancelled) {
        auto finding = onWorkPool([downloads] { return keptPart(downloads); });
        kept = co_await finding;
    }
    if (!self || !progress)
        co_return !failure;
    if (failure && !failure->cancelled) {
        QString text = failure->text + u' '
            + (kept ? localized(QStringLiteral("The part already downloaded is kept as “%1” — copy again and "
                                               "choose Resume."))
                          .arg(*kept)
                    : localized(QStringLiteral("Nothing of the file that failed was kept.")));
        // What replaced an original stays, so the user must learn where the
        // original went.
        if (originalsInTrash)
            text += u' ' + localized(QStringLiteral("The original is in the Trash."));
        showServerFailure(state, "Download from %1", server, text);
    }
    progress->finish();
    co_return !failure;
}

QCoro::Task<> SavedServerActions::openOnServer(AppState& state, QList<FileItem> rows, QPointer<TabModel> tab,
                                               bool editImage)
{
    const QPointer<AppState> self(&state);
    const ServerBrowser::Connect connect = connect_;
    QList<QUrl> fetch;
    for (const FileItem& row : std::as_const(rows)) {
        if (row.isSymlink) {
            const QUrl url = row.url;
            // A link that lists as a folder is entered; one that can't be
            // listed is opened like a file.
            auto probing = onServer([url, connect] { ServerBrowser::list(url, connect); });
            const std::optional<ServerFailure> failure = co_await probing;
            if (!self)
                co_return;
            if (!failure) {
                if (tab)
                    tab->navigate(url, true);
                co_return;
            }
        }
        fetch.append(row.url);
    }
    if (fetch.isEmpty())
        co_return;
    auto fetching = fetchFromServer(state, fetch);
    const std::optional<QList<QUrl>> copies = co_await fetching;
    if (!self || !copies)
        co_return;
    state.opening().openFiles(*copies, editImage);
}

} // namespace tarnwick
