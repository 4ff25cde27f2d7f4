// Adding dropped files to a folder of a ZIP archive.

#include "state/archives/ArchiveCommands.h"

#include "state/AppState.h"

#include "actions/archives/ArchiveBrowser.h"
#include "actions/archives/ArchiveMembers.h"
#include "actions/archives/ArchiveQuestions.h"
#include "actions/archives/MemberChecks.h"
#include "actions/archives/ZipEditing.h"
#include "core/fileops/FileOpsTrash.h"
#include "core/files/FolderPaths.h"
#include "core/files/ResolvedPath.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <optional>
#include <variant>

namespace tarnwick {
namespace {

constexpr double kAddNoticeSeconds = 6;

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

template <typename Work>
auto attempt(Work work) -> Attempt<decltype(work())>
{
    try {
        return work();
    } catch (const Error& error) {
        return error.message();
    }
}

// What a move into an archive may take away once zip has run.
struct MoveOutcome {
    QList<QUrl> trash;    // dropped files the archive holds whole
    QList<QUrl> entries;  // dropped entries of other archives it holds whole
    QStringList stayed;   // the paths of what zip took but the archive does not hold
};

// Sorts the dropped items (`requested`) whose files zip took (`added`, the
// files of `pairs`) by whether the archive's listing, read now, holds them.
// Blocking: it lists archives.
MoveOutcome movedOriginals(const QList<QUrl>& requested, const QList<QUrl>& added, const QUrl& archive,
                           const QList<ArchiveBrowser::StagedPair>& pairs)
{
    QHash<QString, QString> members;
    for (const QUrl& file : added) {
        const auto pair = std::ranges::find(pairs, file, &ArchiveBrowser::StagedPair::first);
        if (pair != pairs.end())
            members.insert(standardizedPath(file), pair->second);
    }
    std::optional<ArchiveBrowser::Listing> now;
    try {
        now = ArchiveBrowser::listing(archive);
    } catch (const Error&) {
    }
    MoveOutcome outcome;
    for (const QUrl& source : requested) {
        const auto entry = ArchiveBrowser::split(source);
        const bool isEntry = entry && !entry->second.isEmpty();
        // An entry went in as its extracted copy; that copy is only how it is
        // found among what zip took.
        QUrl file = source;
        if (isEntry) {
            try {
                file = ArchiveBrowser::materialize(source);
            } catch (const Error&) {
                continue;
            }
        }
        const auto member = members.constFind(standardizedPath(file));
        if (member == members.cend())
            continue;
        bool held = false;
        try {
            held = now
                && (isEntry ? ArchiveBrowser::listingHolds(*now, *member, ArchiveBrowser::listing(entry->first),
                                                           entry->second)
                            : ArchiveBrowser::listingHoldsItem(*now, *member, nativePath(source)));
        } catch (const Error&) {
        }
        if (!held)
            outcome.stayed.append(displayText(nativePath(source)));
        else if (isEntry)
            outcome.entries.append(source);
        else
            outcome.trash.append(source);
    }
    return outcome;
}

} // namespace

QCoro::Task<> ArchiveCommands::addToArchive(QList<QUrl> files, QUrl archive, QString path, bool move,
                                            QList<QUrl> requested)
{
    return addToArchiveRun(QPointer<AppState>(&state_), std::move(files), std::move(archive), std::move(path), move,
                           std::move(requested));
}

QCoro::Task<> ArchiveCommands::addToArchiveRun(QPointer<AppState> state, QList<QUrl> files, QUrl archive, QString path,
                                        bool move, QList<QUrl> requested)
{
    const QString archiveName = displayName(archive);
    const auto couldNotAdd = [&](const QString& reason) {
        state->showNotice(addNotice(localized(QStringLiteral("Couldn’t add to %1")).arg(archiveName), reason),
                          kAddNoticeSeconds);
    };
    const ArchiveBrowser::StagedNames plan = ArchiveBrowser::stagedNames(files, path);

    // An archive that cannot be read is not written to blindly: zip would
    // replace members of the same names without anybody being asked.
    QFuture<Attempt<ArchiveBrowser::Listing>> listing =
        QtConcurrent::run(&workPool(), [archive] { return attempt([&] { return ArchiveBrowser::listing(archive); }); });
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
        QCoro::Task<bool> asking = state->prompter().ask(Archive::replaceQuestion(clashes, archiveName));
        const bool replace = co_await asking;
        if (!state || !replace)
            co_return;
    }

    QFuture<Attempt<QList<QUrl>>> adding = QtConcurrent::run(
        &workPool(), [files, archive, path] { return attempt([&] { return ArchiveBrowser::add(files, archive, path); }); });
    const Attempt<QList<QUrl>> outcome = co_await adding;
    if (!state)
        co_return;
    if (const auto* failure = std::get_if<QString>(&outcome)) {
        couldNotAdd(*failure);
        co_return;
    }
    const QList<QUrl>& added = std::get<QList<QUrl>>(outcome);

    QStringList stayed;
    if (move) {
        // An original goes only when the archive's new listing holds it,
        // every file and folder below it: zip leaves out what it cannot store
        // (a named pipe) and still succeeds. An entry of another archive is
        // found by its extracted copy and checked against its own archive's
        // listing.
        QFuture<MoveOutcome> checking = QtConcurrent::run(&workPool(), [requested, added, archive, plan] {
            return movedOriginals(requested, added, archive, plan.pairs);
        });
        const MoveOutcome outcome = co_await checking;
        if (!state)
            co_return;
        stayed = outcome.stayed;
        if (!outcome.trash.isEmpty()) {
            const FileOps::TrashOutcome trashed = FileOps::moveToTrash(outcome.trash, true);
            QStringList lines;
            for (const FileOps::ItemFailure& failure : trashed.failures)
                lines << failure.message;
            if (!lines.isEmpty())
                state->setAlertText(lines.join(u'\n'));
        }
        if (!outcome.entries.isEmpty()) {
            auto removing = state->archives().removeFromArchives(outcome.entries);
            co_await removing;
            if (!state)
                co_return;
        }
    }

    state->refreshAll();
    const QString title = move ? localized(QStringLiteral("Moved to %1")).arg(archiveName)
                               : localized(QStringLiteral("Added to %1")).arg(archiveName);
    const QString text = added.size() == 1 ? displayName(added.front())
                                           : localizedNumbers(QStringLiteral("%lld items"), {added.size()});
    state->showNotice(addNotice(title, text), kAddNoticeSeconds);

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

    if (!stayed.isEmpty()) {
        const bool one = stayed.size() == 1;
        const QString stayedTitle =
            one ? localized(QStringLiteral("1 item was not moved"))
                : localizedNumbers(QStringLiteral("%lld items were not moved"), {stayed.size()});
        const QString reason =
            one ? localized(QStringLiteral("The archive doesn’t hold all of it, so it stays where it is:"))
                : localized(QStringLiteral("The archive doesn’t hold all of them, so they stay where they are:"));
        state->showNotice(addNotice(stayedTitle, reason + u'\n' + stayed.join(u'\n'), true), kAddNoticeSeconds);
    }
}

} // namespace tarnwick
