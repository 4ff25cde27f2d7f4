// Moving the selection to the Trash and deleting it for good.

#include "state/AppState.h"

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

#include <QPointer>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

#include <algorithm>

namespace tarnwick {
namespace {

// Gives one line such as "notes.txt: " followed by the failure's own message.
QString failureLine(const FileOps::ItemFailure& failure)
{
    return displayName(failure.url) + QStringLiteral(": ") + failure.message;
}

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
    // This looks at the disk, which is why trash() runs the filter on the pool thread.
    if (!entryExists(failure.url))
        return false;
    // An empty second part means the URL is the archive itself, which may be offered for deletion
    // like any other file.
    const auto inArchive = ArchiveBrowser::split(failure.url);
    return !inArchive || inArchive->second.isEmpty();
}

// Builds the question for one or more leftovers; the list must not be empty. A single item is
// named in the title with its reason below, several are counted in the title and listed below.
// Cancel is the default because the deletion can't be undone.
FileOps::ConfirmationQuestion leftoverQuestion(const FileOps::FailureList& leftovers)
{
    const QString deleteParagraph = QStringLiteral("\n\n") + localized(QStringLiteral("Delete permanently? This can’t be undone."));
    constexpr qsizetype kListed = 5;
    FileOps::ConfirmationQuestion question{.message = {},
                                           .informativeText = {},
                                           .confirmTitle = localized("Delete"),
                                           .critical = true,
                                           .cancelIsDefault = true};
    const qsizetype count = leftovers.size();
    if (count == 1) {
        question.message =
            localized(QStringLiteral("“%1” can’t be moved to the Trash")).arg(displayName(leftovers.first().url));
        question.informativeText = leftovers.first().message + deleteParagraph;
        return question;
    }
    question.message = localizedNumbers(QStringLiteral("%lld items can’t be moved to the Trash"), {count});
    // first() must not be asked for more than there is, hence the min. Five leftovers are all
    // listed; eight give five lines and "…and 3 more".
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

// Returns what the caller still has to remove. In a server folder the removal is handed to
// serverActions() right here, and the empty result tells the caller that nothing is left to do.
QList<QUrl> AppState::selectionToRemove()
{
    TabModel* const tab = pane(activeSide_).activeTab();
    if (ServerBrowser::serverLocation(tab->url())) {
        // The server path is the same for both callers, so moving to the Trash and deleting for
        // good start the same removal there.
        const QSet<QUrl> selected = tab->selectedURLs();
        serverActions().remove(*this, QList<QUrl>(selected.begin(), selected.end()));
        return {};
    }
    return selectionOutsideArchive();
}

QCoro::Task<> AppState::trashSelection()
{
    TabModel* const tab = pane(activeSide_).activeTab();
    const QList<QUrl> urls = selectionToRemove();
    if (urls.isEmpty())
        co_return;
    // The tab is held on to because the user may switch to another or close this one meanwhile;
    // the new selection belongs to the tab where the removal began.
    const QPointer<TabModel> working(tab);
    QCoro::Task<QList<QUrl>> trashing = trash(urls);
    const QList<QUrl> remaining = co_await trashing;
    // What could not be removed, or was kept on request, stays selected; an empty list clears the
    // selection.
    if (working)
        working->setSelection(QSet<QUrl>(remaining.begin(), remaining.end()));
    refreshAll();
}

QCoro::Task<> AppState::deleteSelectionImmediately()
{
    TabModel* const tab = pane(activeSide_).activeTab();
    const QList<QUrl> urls = selectionToRemove();
    if (urls.isEmpty())
        co_return;
    const QPointer<TabModel> working(tab);
    QCoro::Task<> deleting = deletePermanently(urls);
    co_await deleting;
    if (working)
        working->setSelection({});
    refreshAll();
}

// Moves the items to the Trash, offers to delete for good those that refused, and returns the ones
// that remain for the caller to select. The disk work runs on the pool, while the journal, the
// question and the notice are handled between the waits. The result is empty if the state is gone
// after the moves.
QCoro::Task<QList<QUrl>> AppState::trash(QList<QUrl> urls)
{
    // The moves, and the look at what stayed, wait on the items' disks: a
    // network mount that stops answering must not stop the window.
    struct Moved {
        // The result of the moves, whose failures also include items that have vanished or lie
        // inside an archive.
        FileOps::TrashMoves moves;
        // Copies of the failures that isLeftover accepts, so they stay usable after moves has been
        // given away.
        FileOps::FailureList leftovers;
    };
    QFuture<Moved> moving = QtConcurrent::run(&workPool(), [urls] {
        Moved done{.moves = FileOps::trashEach(urls), .leftovers = {}};
        std::ranges::copy_if(done.moves.failures, std::back_inserter(done.leftovers), isLeftover);
        return done;
    });
    const QPointer<AppState> self(this);
    Moved done = co_await moving;
    if (!self)
        co_return QList<QUrl>{};
    // Settled before the question is asked, so the moves that worked are dealt with whatever the
    // user answers.
    FileOps::settleTrashed(std::move(done.moves), true, journal());
    const FileOps::FailureList leftovers = std::move(done.leftovers);
    // Failures that are not leftovers end here without a question and are not returned. If one of
    // three items is trashed, one has vanished and one was refused, only the refused one goes on.
    if (leftovers.isEmpty())
        co_return QList<QUrl>{};

    QCoro::Task<bool> asking = prompter().ask(leftoverQuestion(leftovers));
    const bool deleteThem = co_await asking;
    // A declined question is not a failure: the items are returned without a notice.
    if (!self || !deleteThem)
        co_return urlsOf(leftovers);

    QFuture<FileOps::FailureList> deleting = QtConcurrent::run(&workPool(), [leftovers] {
        FileOps::FailureList failed;
        // Each leftover gets its own call, so a failure reported for one does not end the work for
        // the rest.
        for (const FileOps::ItemFailure& leftover : leftovers)
            failed.append(FileOps::deleteItems({leftover.url}));
        return failed;
    });
    const FileOps::FailureList failed = co_await deleting;
    // Without the state there is nowhere to show a notice, but the caller still learns which items
    // remain.
    if (!self)
        co_return urlsOf(failed);
    if (!failed.isEmpty()) {
        showNotice(AppNotice{.title = couldNotDeleteTitle(failed.size()),
                             .text = failureLines(failed).join(QLatin1Char('\n')),
                             .action = std::nullopt,
                             .failed = true},
                   kRemovalNoticeSeconds);
    }
    co_return urlsOf(failed);
}

// The confirmation is left to FileOps, which is given the prompter; only failures come back here.
// Unlike trash(), this returns no list of what remains, just a notice.
QCoro::Task<> AppState::deletePermanently(QList<QUrl> urls)
{
    const QPointer<AppState> self(this);
    QCoro::Task<FileOps::FailureList> deleting = FileOps::deletePermanently(urls, prompter());
    const FileOps::FailureList failures = co_await deleting;
    // An empty list needs no notice, and without the state there is nothing to show one on.
    if (!self || failures.isEmpty())
        co_return;
    showNotice(AppNotice{.title = couldNotDeleteTitle(failures.size()),
                         .text = failureLines(failures).join(QLatin1Char('\n')),
                         .action = std::nullopt,
                         .failed = true},
               kRemovalNoticeSeconds);
}

} // namespace tarnwick
