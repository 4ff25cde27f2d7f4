// Adding dropped files to a folder of a ZIP archive.

#include "state/AppState.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveMembers.h"
#include "actions/archives/ArchiveQuestions.h"
#include "actions/archives/ZipEditing.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QCoro/QCoroFuture>
#include <QSet>
#include <QtConcurrent/QtConcurrentRun>

#include <variant>

namespace tarnwick {
namespace {

constexpr double kAddNoticeSeconds = 6;

// Builds the notices this run shows with their title, text and failed flag; the default suits the
// success notice, and the other callers pass true.
AppNotice addNotice(const QString& title, const QString& text, bool failed = false)
{
    AppNotice made;
    made.title = title;
    made.text = text;
    made.failed = failed;
    return made;
}

// What reading the archive or running zip gave: a value, or the sentence
// of the failure.
template <typename T>
using Attempt = std::variant<T, QString>;

// Runs `work` and hands back either its value or the message of a thrown Error, so a failure on a
// pool thread comes back through the future as ordinary data. Exceptions of other types are not
// caught here. `work` must not itself return a QString: both alternatives would then have the same
// type, and looking one up by type would not compile.
template <typename Work>
auto attempt(Work work) -> Attempt<decltype(work())>
{
    try {
        return work();
    } catch (const Error& error) {
        return error.message();
    }
}

// Paths rather than URLs are compared later, so two spellings of one file that standardize alike
// count as the same file.
QSet<QString> standardizedPaths(const QList<QUrl>& urls)
{
    QSet<QString> paths;
    for (const QUrl& url : urls)
        paths.insert(standardizedPath(url));
    return paths;
}

} // namespace

// Hands the work a QPointer instead of `this`, so that after each suspension it can tell whether
// the state still exists.
QCoro::Task<> AppState::addToArchive(QList<QUrl> files, QUrl archive, QString path, bool move, QList<QUrl> requested)
{
    return addToArchiveRun(QPointer<AppState>(this), std::move(files), std::move(archive), std::move(path), move,
                           std::move(requested));
}

QCoro::Task<> AppState::addToArchiveRun(QPointer<AppState> state, QList<QUrl> files, QUrl archive, QString path,
                                        bool move, QList<QUrl> requested)
{
    const QString archiveName = displayName(archive);
    // Dereferences `state` without a check, so it may be called only after the check that follows
    // an await.
    const auto couldNotAdd = [&](const QString& reason) {
        state->showNotice(addNotice(localized(QStringLiteral("Couldn’t add to %1")).arg(archiveName), reason),
                          kAddNoticeSeconds);
    };
    // Worked out before anything is read or written: the pairs are tested against the archive's
    // entries below, and the names left out are reported at the very end.
    const ArchiveBrowser::StagedNames plan = ArchiveBrowser::stagedNames(files, path);

    // An archive that cannot be read is not written to blindly: zip would
    // replace members of the same names without anybody being asked.
    QFuture<Attempt<ArchiveBrowser::Listing>> listing =
        QtConcurrent::run([archive] { return attempt([&] { return ArchiveBrowser::listing(archive); }); });
    // The archive is read on the thread pool while the coroutine is suspended, so the state may be
    // gone on return and is checked before any use.
    const Attempt<ArchiveBrowser::Listing> listed = co_await listing;
    if (!state)
        co_return;
    if (const auto* failure = std::get_if<QString>(&listed)) {
        couldNotAdd(*failure);
        co_return;
    }
    const QStringList clashes =
        ArchiveBrowser::conflicts(plan.pairs, std::get<ArchiveBrowser::Listing>(listed).entries);
    if (!clashes.isEmpty()) {
        // Asked only when there is a clash. Declining ends the run with nothing written and no
        // notice, and the state is checked again because it may vanish while the question is up.
        QCoro::Task<bool> asking = state->prompter().ask(Archive::replaceQuestion(clashes, archiveName));
        const bool replace = co_await asking;
        if (!state || !replace)
            co_return;
    }

    // Gets the full file list rather than the plan; which files really went in is known only from
    // the returned URLs, and the move below relies on those alone.
    QFuture<Attempt<QList<QUrl>>> adding = QtConcurrent::run(
        [files, archive, path] { return attempt([&] { return ArchiveBrowser::add(files, archive, path); }); });
    const Attempt<QList<QUrl>> outcome = co_await adding;
    if (!state)
        co_return;
    if (const auto* failure = std::get_if<QString>(&outcome)) {
        couldNotAdd(*failure);
        co_return;
    }
    // A reference into `outcome`, which lives in the coroutine frame, so it stays valid across the
    // awaits below.
    const QList<QUrl>& added = std::get<QList<QUrl>>(outcome);

    if (move) {
        // Only what zip took goes: a file left out of the plan stays put.
        const QSet<QString> addedPaths = standardizedPaths(added);
        // `requested` can mix plain files with entries of other archives, and each kind is removed
        // in its own way. With /a/x.txt and an entry e.txt of b.zip requested, and both x.txt and
        // the extracted copy of e.txt added, x.txt goes to the Trash here and e.txt is taken out
        // of b.zip further down.
        QList<QUrl> originals;
        for (const QUrl& source : requested) {
            if (!ArchiveBrowser::isInsideArchive(source) && addedPaths.contains(standardizedPath(source)))
                originals.append(source);
        }
        if (!originals.isEmpty()) {
            const FileOps::TrashOutcome trashed = FileOps::moveToTrash(originals, true);
            QStringList lines;
            for (const FileOps::ItemFailure& failure : trashed.failures)
                lines << failure.message;
            // Trash failures are gathered into one alert and do not stop the run: the files are
            // already in the archive, so the rest of the move and its notice still follow.
            if (!lines.isEmpty())
                state->setAlertText(lines.join(u'\n'));
        }

        // Entries of other archives leave them only when their extracted
        // copies are among what zip took; one whose copy is gone stays.
        QList<QUrl> entries;
        for (const QUrl& source : requested) {
            if (ArchiveBrowser::isInsideArchive(source))
                entries.append(source);
        }
        if (!entries.isEmpty()) {
            QFuture<QList<QUrl>> finding = QtConcurrent::run([entries, addedPaths] {
                QList<QUrl> taken;
                for (const QUrl& entry : entries) {
                    // An entry whose copy cannot be had is treated like one that was not added:
                    // its error is dropped and the entry stays in its archive.
                    const Attempt<QUrl> copy = attempt([&] { return ArchiveBrowser::materialize(entry); });
                    if (const QUrl* local = std::get_if<QUrl>(&copy);
                        local && addedPaths.contains(standardizedPath(*local)))
                        taken.append(entry);
                }
                return taken;
            });
            const QList<QUrl> taken = co_await finding;
            if (!state)
                co_return;
            // Comes after the add has succeeded, so an entry leaves its old archive only once the
            // new one has it.
            auto removing = state->removeFromArchives(taken);
            co_await removing;
            if (!state)
                co_return;
        }
    }

    // Refreshed after the originals and entries have been dealt with, so the panes are read again
    // when the move is complete.
    state->refreshAll();
    const QString title = move ? localized(QStringLiteral("Moved to %1")).arg(archiveName)
                               : localized(QStringLiteral("Added to %1")).arg(archiveName);
    const QString text = added.size() == 1 ? displayName(added.front())
                                           : localizedNumbers(QStringLiteral("%lld items"), {added.size()});
    state->showNotice(addNotice(title, text), kAddNoticeSeconds);

    // Shown besides the success notice, since a run can add some files and leave others out.
    if (!plan.leftOut.isEmpty()) {
        QStringList lines{localized(QStringLiteral("An item with the same name is already being added, and one "
                                                   "archive folder can’t hold both. They stay where they are:"))};
        for (const QUrl& url : plan.leftOut)
            lines << displayText(nativePath(url));
        const QString leftOutTitle =
            plan.leftOut.size() == 1
                ? localized(QStringLiteral("1 item was not added"))
                : localizedNumbers(QStringLiteral("%lld items were not added"), {plan.leftOut.size()});
        state->showNotice(addNotice(leftOutTitle, lines.join(u'\n'), true), kAddNoticeSeconds);
    }
}

} // namespace tarnwick
