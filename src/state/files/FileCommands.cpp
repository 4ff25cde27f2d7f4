// Moving the selection to the Trash and deleting it for good.

#include "state/files/FileCommands.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveEngines.h"
#include "core/fileops/FileOpsHidden.h"
#include "core/fileops/FileOpsNewItems.h"
#include "core/fileops/FileOpsShred.h"
#include "core/panes/ViewMode.h"
#include "platform/PosixError.h"
#include "platform/desktop/DefaultApplication.h"
#include "platform/desktop/Workspace.h"
#include "platform/mounts/VolumeEject.h"
#include "platform/sound/SystemBeep.h"
#include "platform/threads/OnWorkPool.h"
#include "remote/mounts/GioMounter.h"

#include <QtConcurrent/QtConcurrentRun>

#include "core/fileops/FileOpsDelete.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/files/ArchiveSplit.h"
#include "core/files/FolderPaths.h"
#include "core/files/ServerLocation.h"
#include "core/panes/PaneModel.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"
#include "state/opening/OpeningCommands.h"
#include "state/servers/Servers.h"

#include <QPointer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace tarnwick {
namespace {

// The passes are written out as 3 in the text, while shredSelection hands kShredPasses to the
// shredding itself, so a change to one has to be made in the other. The count only fills the
// title.
FileOps::ConfirmationQuestion shredQuestion(qsizetype count)
{
    // The warning names what Linux users meet: SSDs and copy-on-write file
    // systems keep copies that no overwrite from here reaches.
    return {.message = localizedNumbers(QStringLiteral("Shred %lld item(s)?"), {count}),
            .informativeText = localized(QStringLiteral(
                "Contents will be overwritten with random data in 3 passes, then deleted.\n"
                "Note: on SSDs and copy-on-write file systems such as Btrfs (wear levelling, snapshots) "
                "overwriting does NOT guarantee the data is unrecoverable. Use full-disk encryption (LUKS) "
                "for real protection.")),
            .confirmTitle = localized("Shred"),
            .critical = true};
}


// Gives one line per item, for instance "notes.txt: Permission denied" for a failure carrying that
// message.
QString failureLine(const FileOps::ItemFailure& failure)
{
    return displayName(failure.url) + QStringLiteral(": ") + failure.message;
}

// Keeps the order of the failures, one line each, so a caller can cut the list first and still
// show the earliest ones.
QStringList failureLines(const FileOps::FailureList& failures)
{
    QStringList lines;
    for (const FileOps::ItemFailure& failure : failures)
        lines.append(failureLine(failure));
    return lines;
}

// A refusal worth offering for deletion for good: the item is still there
// (a vanished one is neither counted nor selected), and it is no entry
// inside an archive, which only the archive's own removal may touch.
bool isLeftover(const FileOps::ItemFailure& failure)
{
    // Asks the disk, which may block on a dead mount; trash therefore runs this filter on the work
    // pool.
    if (!entryExists(failure.url))
        return false;
    // An empty second part means the URL names the archive file itself, not an entry in it, so the
    // archive stays a leftover like an ordinary file.
    const auto inArchive = ArchiveBrowser::split(failure.url);
    return !inArchive || inArchive->second.isEmpty();
}

// Expects at least one leftover; trash returns before asking when there is none. Cancel is made
// the default button because confirming removes the items for good.
FileOps::ConfirmationQuestion leftoverQuestion(const FileOps::FailureList& leftovers)
{
    const QString deleteParagraph = QStringLiteral("\n\n") + localized(QStringLiteral("Delete permanently? This can’t be undone."));
    // With 7 leftovers the text shows five lines and then "…and 2 more"; with exactly 5 it shows
    // all of them and no such line.
    constexpr qsizetype kListed = 5;
    FileOps::ConfirmationQuestion question{.message = {},
                                           .informativeText = {},
                                           .confirmTitle = localized("Delete"),
                                           .critical = true,
                                           .cancelIsDefault = true};
    const qsizetype count = leftovers.size();
    // A single item is named in the title, so its reason stands alone below without repeating the
    // name.
    if (count == 1) {
        question.message =
            localized(QStringLiteral("“%1” can’t be moved to the Trash")).arg(displayName(leftovers.first().url));
        question.informativeText = leftovers.first().message + deleteParagraph;
        return question;
    }
    question.message = localizedNumbers(QStringLiteral("%lld items can’t be moved to the Trash"), {count});
    // The smaller of the two numbers keeps first() within the list, which it requires, when there
    // are fewer than five leftovers.
    QStringList lines = failureLines(leftovers.first(std::min(count, kListed)));
    if (count > kListed)
        lines.append(localizedNumbers(QStringLiteral("…and %lld more"), {count - kListed}));
    question.informativeText = lines.join(QLatin1Char('\n')) + deleteParagraph;
    return question;
}

QString couldNotDeleteTitle(qsizetype count)
{
    return count == 1 ? localized("Couldn’t delete") : localized("Couldn’t delete %1 items").arg(count);
}

QList<QUrl> urlsOf(const FileOps::FailureList& failures)
{
    QList<QUrl> urls;
    for (const FileOps::ItemFailure& failure : failures)
        urls.append(failure.url);
    return urls;
}

} // namespace

FileCommands::FileCommands(AppState& state, QObject* parent) : QObject(parent), state_(state) {}

// An empty answer means either that nothing is to be removed or that the removal was already
// handed to the server actions. Both callers stop on it, so server items never reach the Trash or
// the local delete. Elsewhere the answer is the selection outside archives.
QList<QUrl> FileCommands::selectionToRemove()
{
    TabModel* const tab = state_.pane(state_.activeSide()).activeTab();
    if (ServerBrowser::serverLocation(tab->url())) {
        const QSet<QUrl> selected = tab->selectedURLs();
        state_.servers().serverActions().remove(state_, QList<QUrl>(selected.begin(), selected.end()));
        return {};
    }
    return state_.opening().selectionOutsideArchive();
}

// Remembers the tab before the first wait, since the user may switch tabs or panes meanwhile and
// the result belongs to the tab the command began in.
QCoro::Task<> FileCommands::trashSelection()
{
    TabModel* const tab = state_.pane(state_.activeSide()).activeTab();
    const QList<QUrl> urls = selectionToRemove();
    if (urls.isEmpty())
        co_return;
    // Becomes null if the tab is closed during the wait, in which case only the selection step is
    // skipped.
    const QPointer<TabModel> working(tab);
    // The window may end while the move waits on its disk.
    const QPointer<AppState> self(&state_);
    QCoro::Task<QList<QUrl>> trashing = trash(urls);
    const QList<QUrl> remaining = co_await trashing;
    if (!self)
        co_return;
    // What could not be removed stays selected: of ten items with two left behind, those two are
    // selected afterwards; with none left the selection is emptied.
    if (working)
        working->setSelection(QSet<QUrl>(remaining.begin(), remaining.end()));
    state_.refreshAll();
}

// Takes the same path as trashSelection but without the Trash.
QCoro::Task<> FileCommands::deleteSelectionImmediately()
{
    TabModel* const tab = state_.pane(state_.activeSide()).activeTab();
    const QList<QUrl> urls = selectionToRemove();
    if (urls.isEmpty())
        co_return;
    const QPointer<TabModel> working(tab);
    const QPointer<AppState> self(&state_);
    QCoro::Task<> deleting = deletePermanently(urls);
    co_await deleting;
    if (!self)
        co_return;
    // deletePermanently hands back no list of survivors, so the selection is emptied whatever came
    // of it; failures are told by its notice.
    if (working)
        working->setSelection({});
    state_.refreshAll();
}

// Answers the items that are still there and were offered for deletion. If three of ten moves fail
// and one of those items has vanished, two are leftovers: declining answers both, while confirming
// answers only those whose deletion failed. The list is taken by value because the coroutine
// outlives the caller's expression.
QCoro::Task<QList<QUrl>> FileCommands::trash(QList<QUrl> urls)
{
    // The moves, and the look at what stayed, wait on the items' disks: a
    // network mount that stops answering must not stop the window.
    struct Moved {
        FileOps::TrashMoves moves;
        FileOps::FailureList leftovers;
    };
    QFuture<Moved> moving = QtConcurrent::run(&workPool(), [urls] {
        Moved done{.moves = FileOps::trashEach(urls), .leftovers = {}};
        std::ranges::copy_if(done.moves.failures, std::back_inserter(done.leftovers), isLeftover);
        return done;
    });
    const QPointer<AppState> self(&state_);
    Moved done = co_await moving;
    // state_ is a plain reference, so after each wait it may be used only once self is known to be
    // alive.
    if (!self)
        co_return QList<QUrl>{};
    // Settled before the question, so the moves that worked are dealt with even when the user
    // declines to delete the rest. The leftovers were copied out earlier, which lets the moves be
    // given away here.
    FileOps::settleTrashed(std::move(done.moves), true, state_.journal());
    const FileOps::FailureList leftovers = std::move(done.leftovers);
    if (leftovers.isEmpty())
        co_return QList<QUrl>{};

    QCoro::Task<bool> asking = state_.prompter().ask(leftoverQuestion(leftovers));
    const bool deleteThem = co_await asking;
    // Declining leaves the leftovers untouched and hands them back, so the caller can keep them
    // selected.
    if (!self || !deleteThem)
        co_return urlsOf(leftovers);

    // The user has just confirmed, so this deletes directly and doesn't go through
    // deletePermanently, which takes the prompter. Each item goes in a call of its own and the
    // failures are gathered into one list.
    QFuture<FileOps::FailureList> deleting = QtConcurrent::run(&workPool(), [leftovers] {
        FileOps::FailureList failed;
        for (const FileOps::ItemFailure& leftover : leftovers)
            failed.append(FileOps::deleteItems({leftover.url}));
        return failed;
    });
    const FileOps::FailureList failed = co_await deleting;
    if (!self)
        co_return urlsOf(failed);
    if (!failed.isEmpty()) {
        state_.showNotice(AppNotice{.title = couldNotDeleteTitle(failed.size()),
                             .text = failureLines(failed).join(QLatin1Char('\n')),
                             .action = std::nullopt,
                             .failed = true},
                   kRemovalNoticeSeconds);
    }
    co_return urlsOf(failed);
}

// Shows a notice only when something failed, and leaves refreshing and the selection to the
// caller.
QCoro::Task<> FileCommands::deletePermanently(QList<QUrl> urls)
{
    const QPointer<AppState> self(&state_);
    QCoro::Task<FileOps::FailureList> deleting = FileOps::deletePermanently(urls, state_.prompter());
    const FileOps::FailureList failures = co_await deleting;
    if (!self || failures.isEmpty())
        co_return;
    state_.showNotice(AppNotice{.title = couldNotDeleteTitle(failures.size()),
                         .text = failureLines(failures).join(QLatin1Char('\n')),
                         .action = std::nullopt,
                         .failed = true},
               kRemovalNoticeSeconds);
}

// Reads the selection directly, not through selectionToRemove, so nothing here is passed on to the
// server actions.
QCoro::Task<> FileCommands::shredSelection()
{
    const QList<QUrl> urls = state_.opening().selectionOutsideArchive();
    if (urls.isEmpty())
        co_return;
    const QPointer<AppState> self(&state_);
    QCoro::Task<bool> asking = state_.prompter().ask(shredQuestion(urls.size()));
    const bool confirmed = co_await asking;
    if (!self || !confirmed)
        co_return;
    QCoro::Task<FileOps::FailureList> shredding = FileOps::shred(urls, kShredPasses, state_.progress());
    const FileOps::FailureList failures = co_await shredding;
    if (!self)
        co_return;
    // Comes before the check for failures, since some items may be gone even when others failed.
    state_.refreshAll();
    if (failures.isEmpty())
        co_return;
    QStringList lines;
    for (const FileOps::ItemFailure& failure : failures)
        lines.append(displayName(failure.url) + QStringLiteral(": ") + failure.message);
    state_.showNotice(AppNotice{.title = failures.size() == 1 ? localized("Couldn’t shred")
                                                       : localized("Couldn’t shred %1 items").arg(failures.size()),
                         .text = lines.join(QLatin1Char('\n')),
                         .action = std::nullopt,
                         .failed = true},
               kRemovalNoticeSeconds);
}

void FileCommands::newTextFile()
{
    TabModel& tab = *state_.pane(state_.activeSide()).activeTab();
    // Without a plain folder there is nowhere to create the file, so the command only beeps.
    const std::optional<QUrl> folder = tab.plainFolderURL();
    if (!folder) {
        systemBeep();
        return;
    }
    const std::optional<QUrl> made = FileOps::newTextFile(QStringLiteral("untitled"), *folder);
    if (!made)
        return;
    tab.refresh();
    // The name comes from the URL that was made, not from the requested "untitled", and the
    // selection waits for the listing that refresh has just started.
    tab.selectWhenLoaded(lastPathComponent(*made));
}

// Refreshes once the copying has ended, without selecting the copies.
QCoro::Task<> FileCommands::duplicate(QList<QUrl> urls)
{
    const QPointer<AppState> self(&state_);
    // The journal entry is queued to the main thread by the copy itself.
    QFuture<void> copying =
        QtConcurrent::run(&workPool(), [urls, &journal = state_.journal()] { FileOps::duplicate(urls, journal); });
    co_await copying;
    if (self)
        state_.refreshAll();
}

// The flip runs on the work pool on its own copy of the list; no result comes back, so the panes
// are refreshed in either case.
QCoro::Task<> FileCommands::toggleHidden(QList<QUrl> urls)
{
    const QPointer<AppState> self(&state_);
    QFuture<void> flipping = QtConcurrent::run(&workPool(), [urls] { FileOps::toggleHidden(urls); });
    co_await flipping;
    if (self)
        state_.refreshAll();
}

QCoro::Task<> FileCommands::editSelection()
{
    QList<QUrl> files;
    for (const FileItem& item : state_.pane(state_.activeSide()).activeTab()->selectedItems()) {
        // A package is a directory shown as one item, so it counts as a file here; plain folders
        // are left out. A selection of folders alone ends in the beep below.
        if (!item.isDirectory || item.isPackage)
            files.append(item.url);
    }
    if (files.isEmpty()) {
        systemBeep();
        co_return;
    }
    QFuture<std::optional<QUrl>> asking =
        QtConcurrent::run(&workPool(), [] { return DefaultApplication::forType(QStringLiteral("text/plain")); });
    // What follows uses only locals kept in the coroutine, not state_, so no check of the
    // application state is needed after this wait.
    const std::optional<QUrl> editor = co_await asking;
    for (const QUrl& file : files) {
        // Files are opened one call at a time, so three files make three calls. Without a default
        // application for plain text, each opens with whatever Workspace::open picks for it.
        if (editor)
            Workspace::openWith(*editor, {file});
        else
            Workspace::open(file);
    }
}

} // namespace tarnwick
