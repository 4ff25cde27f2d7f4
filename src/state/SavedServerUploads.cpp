// Sending files and folders into a folder of a saved server: every taken
// name is asked about against one listing of the folder before anything on
// the server changes, folders can be merged file by file, and a folder
// replaced whole is only taken down once its new copy is complete.

#include "state/SavedServerActions.h"

#include "actions/opening/OpeningPlan.h"
#include "core/fileops/FileOpsConflicts.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/jobs/OperationProgress.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/servers/NumberedName.h"
#include "remote/servers/RemoteError.h"
#include "remote/servers/ServerFileOperations.h"
#include "remote/servers/ServerListing.h"
#include "remote/servers/ServerTransferJob.h"
#include "state/AppState.h"
#include "state/ServerTickReporter.h"
#include "state/ServerWork.h"

#include <QUuid>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace tarnwick {
namespace {

// A top-level item as its question shows it.
struct Outgoing {
    QUrl local;
    bool isFolder = false;
    // Read on the work pool before the first question, so the sizes and dates shown and the resume
    // check all rest on this one look.
    LocalFacts facts;
};

// Everything below a local folder by relative path, the way the upload
// engine names it: hidden items included, links neither followed nor
// entered.
struct LocalItem {
    // The key planMerge looks up in the server's tree, so both sides must spell it alike: relative
    // to the merged folder, such as 2024/a.jpg.
    QString rel;
    bool isFolder = false;
    // Taken from the entry's own status, so a link to a folder has this set and isFolder clear.
    bool isLink = false;
    LocalFacts facts;
};

// Reads the disk for every entry, so it belongs on the work pool; planMerge calls it inside
// onServer. The error-code forms of the filesystem calls are used, so a folder or entry that can't
// be read doesn't throw from here.
QList<LocalItem> localTree(const QUrl& folder)
{
    namespace fs = std::filesystem;
    QList<LocalItem> found;
    std::error_code error;
    const fs::path root(nativePath(folder).toStdString());
    for (fs::recursive_directory_iterator walk(root, fs::directory_options::none, error), end;
         !error && walk != end; walk.increment(error)) {
        const fs::path& path = walk->path();
        LocalItem item;
        // Worked out from the text of the two paths, without touching the disk: root /home/u/Pics
        // and path /home/u/Pics/2024/a.jpg give 2024/a.jpg.
        item.rel = pathText(QByteArray::fromStdString(path.lexically_relative(root).string()));
        const fs::file_status own = walk->symlink_status(error);
        if (error) {
            // The loop condition tests this same error, so leaving it set would end the walk at
            // one unreadable entry instead of passing over it.
            error.clear();
            continue;
        }
        item.isLink = fs::is_symlink(own);
        item.isFolder = fs::is_directory(own);
        item.facts = localFacts(fileURL(QByteArray::fromStdString(path.string())));
        found.append(std::move(item));
    }
    // Directory order is unspecified; sorting gives the questions in planMerge a repeatable order.
    // The comparison is by character code, so Zoo comes before apple.
    std::sort(found.begin(), found.end(), [](const LocalItem& a, const LocalItem& b) { return a.rel < b.rel; });
    return found;
}

// A folder replaced whole: sent under a hidden part name, then put in the
// old one's place.
struct Replacement {
    // For a folder Photos this is .tarnwick-part-, a fresh UUID, a dash and Photos, while name
    // stays Photos.
    QString part;
    QString name;
};

// Drops what an upload left under part names; what fails to go stays
// hidden, never the user's folders.
void dropParts(const QUrl& folder, const QList<Replacement>& replacements, const ServerBrowser::Connect& connect)
{
    if (replacements.isEmpty())
        return;
    // This runs while uploadToServer is handling a failure, so an Error ends here; otherwise it
    // would take the place of the one that stopped the upload, which the user needs to see.
    try {
        ServerBrowser::list(folder, connect);
    } catch (const Error&) {
        return;
    }
    for (const Replacement& replacement : replacements) {
        // Caught one by one, so a part that can't be removed doesn't keep the later ones from
        // being tried.
        try {
            ServerBrowser::remove({childURL(folder, replacement.part)}, connect);
        } catch (const Error&) {
        }
    }
}

} // namespace

// Works in phases whose order matters: fetch what lies on servers, list the target folder once,
// settle every name clash, then send and reload the tabs. The lists are taken by value because the
// coroutine outlives the caller's arguments once it suspends.
QCoro::Task<> SavedServerActions::uploadToServer(AppState& state, QList<QUrl> items, QUrl folder)
{
    if (!ServerBrowser::serverLocation(folder))
        co_return;
    const QString server = displayName(folder);
    // The state may be destroyed during any co_await below, and the plain reference would then
    // dangle. Test self after each await before using state again.
    const QPointer<AppState> self(&state);
    const ServerBrowser::Connect connect = connect_;

    // Local items keep their order and come first; the fetched copies of server items are added
    // behind them.
    QList<QUrl> locals;
    QList<QUrl> remotes;
    for (const QUrl& item : std::as_const(items))
        (ServerBrowser::serverLocation(item) ? remotes : locals).append(item);
    if (!remotes.isEmpty()) {
        // Items of servers travel through this computer: fetched first,
        // then sent like local ones.
        auto fetching = fetchFromServer(state, remotes);
        const std::optional<QList<QUrl>> copies = co_await fetching;
        // An empty optional means the fetch failed or was stopped. fetchFromServer has already
        // shown any notice, so the whole upload ends quietly here, local items included.
        if (!self || !copies)
            co_return;
        locals.append(*copies);
    }
    if (locals.isEmpty())
        co_return;

    // Shared pointers, because the work runs on another thread with its own copies of what it
    // captures. The lists are filled there and read here only after the await, so they need no
    // lock.
    auto listing = std::make_shared<QList<RemoteEntry>>();
    auto outgoing = std::make_shared<QList<Outgoing>>();
    auto looking = onServer([=] {
        for (const QUrl& local : locals)
            outgoing->append({local, Opening::isFolderURL(local), localFacts(local)});
        *listing = ServerBrowser::list(folder, connect);
    });
    const std::optional<ServerFailure> unlisted = co_await looking;
    if (unlisted) {
        if (self)
            showServerFailure(state, "Upload to %1", server, unlisted->text);
        co_return;
    }
    if (!self)
        co_return;

    // Clashes are looked up by exact name in this one listing; the folder isn't listed again
    // between questions.
    QHash<QString, RemoteEntry> named;
    for (const RemoteEntry& entry : std::as_const(*listing))
        named.insert(entry.name, entry);
    // Starts as the server's names and grows with the names handed out in the loop, so numbering
    // for keep both also sees items queued earlier in this upload.
    QSet<QString> taken(named.keyBegin(), named.keyEnd());
    // One slot per kind of question, so an answer for folders isn't taken for files. The keep-both
    // setting fills the plain file slot alone: folder clashes and files that could be resumed
    // start with an empty slot.
    std::optional<ConflictChoice> folderSlot;
    std::optional<ConflictChoice> fileSlot;
    if (state.nameConflicts() == NameConflicts::keepBoth)
        fileSlot = ConflictChoice::keepBoth;
    std::optional<ConflictChoice> resumeSlot;
    std::optional<ConflictChoice> innerSlot;
    QList<ServerBrowser::UploadItem> uploads;
    QStringList names;
    QList<Replacement> replacements;

    for (const Outgoing& item : std::as_const(*outgoing)) {
        ServerBrowser::UploadItem upload{item.local, lastPathComponent(item.local), {}, {}};
        // The name the item ends with on the server, which a whole-folder
        // replace reaches only after it was sent under a part name.
        std::optional<QString> finalName;
        const auto found = named.constFind(upload.name);
        if (found != named.cend()) {
            const RemoteEntry& entry = *found;
            const QUrl there = childURL(folder, upload.name);
            // True only for folder against folder. A file meeting a folder, either way round, is
            // handled in the file branch, where merging isn't offered.
            const bool folderClash = item.isFolder && entry.isDirectory;
            ConflictQuestion question;
            question.src = item.local;
            question.dst = there;
            question.isFolder = folderClash;
            question.onServer = true;
            if (!folderClash) {
                // A shorter file on the server may be the start of this one: 400 bytes there and
                // 1000 here can resume, while 0 or 1000 there can't.
                question.canResume = !item.isFolder && !entry.isDirectory && entry.size > 0
                    && entry.size < item.facts.size;
                question.srcSize = item.facts.size;
                question.srcDate = item.facts.modified;
                question.dstSize = entry.size;
                question.dstDate = entry.modified;
            }
            std::optional<ConflictChoice>& slot = folderClash ? folderSlot : question.canResume ? resumeSlot : fileSlot;
            auto asking = FileOps::askConflict(state.prompter(), question, slot);
            ConflictChoice choice = co_await asking;
            if (!self)
                co_return;
            // The uploads queued so far are dropped with the coroutine, earlier answers included,
            // as nothing has been sent yet.
            if (choice == ConflictChoice::stop)
                co_return;
            // A break inside the switches below leaves just the switch, so this flag carries a
            // skip out to the continue after them.
            bool accepted = true;
            if (folderClash) {
                switch (choice) {
                case ConflictChoice::replace: {
                    // Sent beside the old folder first, so a failed or stopped
                    // upload leaves the server its folder whole.
                    Replacement replacement;
                    // Keep the real name before upload.name is overwritten with the part name
                    // below: the final rename, the notice and the selection need it.
                    replacement.name = upload.name;
                    finalName = upload.name;
                    replacement.part = QStringLiteral(".tarnwick-part-")
                        + QUuid::createUuid().toString(QUuid::WithoutBraces) + u'-' + upload.name;
                    upload.name = replacement.part;
                    replacements.append(replacement);
                    break;
                }
                case ConflictChoice::keepBoth:
                    upload.name = ServerBrowser::numberedName(upload.name, taken, true);
                    break;
                case ConflictChoice::merge:
                case ConflictChoice::update:
                case ConflictChoice::askEach: {
                    // innerSlot lives outside the loop, so an answer remembered for files inside
                    // one merged folder also serves the next one, apart from the answers for
                    // top-level items.
                    auto planning = planMerge(state, item.local, there, server, choice, innerSlot);
                    const std::optional<MergePlan> plan = co_await planning;
                    if (!self || !plan)
                        co_return;
                    // The upload keeps the existing folder's name, so its files go into that
                    // folder; the plan lists just the exceptions to sending everything.
                    upload.skip = plan->skip;
                    upload.resume = plan->resume;
                    break;
                }
                default:
                    accepted = false;
                    break;
                }
            } else {
                // Update is settled here from the two dates and becomes a plain replace or skip,
                // so the switch below needs no case for it.
                if (choice == ConflictChoice::update)
                    choice = updateCopies(item.facts.modified, entry.modified) ? ConflictChoice::replace
                                                                               : ConflictChoice::skip;
                switch (choice) {
                case ConflictChoice::replace:
                    break;
                case ConflictChoice::resume:
                    // The item is itself the file, so there is no path below it to file the offset
                    // under, unlike the entries planMerge makes. When resuming isn't possible no
                    // offset is set and the file is sent from its start.
                    if (question.canResume)
                        upload.resume.insert(QString(), entry.size);
                    break;
                case ConflictChoice::keepBoth:
                    upload.name = ServerBrowser::numberedName(upload.name, taken, item.isFolder);
                    break;
                default:
                    accepted = false;
                    break;
                }
            }
            if (!accepted)
                continue;
        }
        // For a folder replaced whole this is its real name, not the hidden part name; both are
        // marked taken. Otherwise the two are the same.
        const QString shown = finalName.value_or(upload.name);
        taken.insert(upload.name);
        taken.insert(shown);
        names.append(shown);
        // Must stay last, since the move leaves upload without its contents.
        uploads.append(std::move(upload));
    }
    // Everything was skipped: no progress line, notice or reload.
    if (uploads.isEmpty())
        co_return;

    const QPointer<OperationProgress> progress(&state.progress());
    progress->start(localized(QStringLiteral("Uploading to %1")).arg(server));
    // The reporter and the cancel flag are shared with the worker, so its copies stay valid even
    // if this coroutine's state is gone before the transfer ends.
    const auto reporter = std::make_shared<ServerTickReporter>(*progress);
    const std::shared_ptr<CancelFlag> cancel = progress->cancelFlag();
    auto sending = onServer([=] {
        try {
            ServerBrowser::upload(uploads, folder, [reporter](const ServerBrowser::Tick& tick) { reporter->report(tick); },
                                  *cancel, connect);
            if (replacements.isEmpty())
                return;
            // Only now that every new folder is complete do the old ones go,
            // each replaced by its new one under the same name.
            ServerBrowser::list(folder, connect);
            for (const Replacement& replacement : replacements) {
                ServerBrowser::remove({childURL(folder, replacement.name)}, connect);
                ServerBrowser::rename(childURL(folder, replacement.part), replacement.name, connect);
            }
        } catch (...) {
            dropParts(folder, replacements, connect);
            // Passed on so that the await below yields a failure; swallowing it would show the
            // success notice.
            throw;
        }
    });
    const std::optional<ServerFailure> failure = co_await sending;
    if (!self || !progress)
        co_return;
    progress->finish();
    if (!failure) {
        AppNotice notice;
        notice.title = localized(QStringLiteral("Uploaded to %1")).arg(server);
        // One item is named; three would read as “3 items”.
        notice.text = names.size() == 1 ? names.first()
                                        : localizedNumbers(QStringLiteral("%lld items"), {qint64(names.size())});
        state.showNotice(notice, 6);
    } else if (!failure->cancelled) {
        showServerFailure(state, "Upload to %1", server, failure->text);
    }
    // Reached after success, failure and cancel alike, because a broken-off upload may already
    // have changed the folder.
    reloadTabs(state, folder, names);
}

// Matches the two trees by relative path and answers just the exceptions: a file in neither skip
// nor resume is sent whole. `remembered` refers to a slot in the caller's frame, so the caller
// must keep it alive until this task ends, as uploadToServer does by awaiting it.
QCoro::Task<std::optional<MergePlan>> SavedServerActions::planMerge(AppState& state, QUrl local, QUrl serverFolder,
                                                                    QString serverName, ConflictChoice answer,
                                                                    std::optional<ConflictChoice>& remembered)
{
    const QPointer<AppState> self(&state);
    const ServerBrowser::Connect connect = connect_;
    auto remote = std::make_shared<QHash<QString, RemoteEntry>>();
    auto below = std::make_shared<QList<LocalItem>>();
    auto reading = onServer([=] {
        *remote = ServerBrowser::tree(serverFolder, connect);
        *below = localTree(local);
    });
    const std::optional<ServerFailure> unread = co_await reading;
    if (unread) {
        if (self)
            showServerFailure(state, "Upload to %1", serverName, unread->text);
        co_return std::nullopt;
    }
    if (!self)
        co_return std::nullopt;

    MergePlan plan;
    for (const LocalItem& item : std::as_const(*below)) {
        const auto found = remote->constFind(item.rel);
        // Links are never sent, so they clash with nothing.
        if (found == remote->cend() || found->isDirectory || item.isFolder || item.isLink)
            continue;
        const RemoteEntry& entry = *found;
        // With merge as the answer each clash falls to the default case below, so the server's
        // files stay and the merge adds what is missing there. Update and ask each can let a
        // clashing file through.
        ConflictChoice choice = answer;
        const bool canResume = entry.size > 0 && entry.size < item.facts.size;
        if (answer == ConflictChoice::askEach) {
            ConflictQuestion question;
            question.src = fileURL(nativePath(local) + '/' + nativePath(item.rel));
            question.dst = fileURL(nativePath(serverFolder) + '/' + nativePath(item.rel));
            question.canResume = canResume;
            question.onServer = true;
            question.srcSize = item.facts.size;
            question.srcDate = item.facts.modified;
            question.dstSize = entry.size;
            question.dstDate = entry.modified;
            auto asking = FileOps::askConflict(state.prompter(), question, remembered);
            choice = co_await asking;
            if (!self)
                co_return std::nullopt;
        }
        switch (choice) {
        case ConflictChoice::stop:
            // Gives up the plan with the answers already collected; uploadToServer then ends the
            // whole upload, not just this folder.
            co_return std::nullopt;
        case ConflictChoice::replace:
            break;
        case ConflictChoice::update:
            // The same date test as for top-level files, but the outcome is recorded by path
            // because the folder is sent as one upload.
            if (!updateCopies(item.facts.modified, entry.modified))
                plan.skip.insert(item.rel);
            break;
        case ConflictChoice::resume:
            // With 400 of 1000 bytes on the server the offset is 400. Without canResume nothing is
            // recorded, and the file goes out whole.
            if (canResume)
                plan.resume.insert(item.rel, entry.size);
            break;
        default:
            // Skip, merge, ask each, and keep both, which a file inside a
            // merged folder can't get: a free name there would need a
            // rename the merge doesn't make, so the server's file stays.
            plan.skip.insert(item.rel);
            break;
        }
    }
    co_return plan;
}

} // namespace tarnwick
