/*
 * Takes recorded synchronisation changes back one at a time, walking the list from its end to its
 * start. Each change goes by its kind to a handler that checks the disk first, then either makes
 * the move and answers a journal item, or answers a reason for leaving the change alone. The run
 * gathers items, reasons and caught errors into one Outcome, which the summary turns into text.
 * The fingerprint compared here must be computed the same way as the recorded one, or untouched
 * items would look changed.
 */
#include "core/undo/SyncUndo.h"

#include "core/fileops/MoveBack.h"
#include "core/files/FolderPaths.h"
#include "platform/Error.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"


#include <sys/stat.h>

#include <algorithm>
#include <initializer_list>
#include <variant>

namespace tarnwick::SyncUndo {
namespace {

constexpr qint64 kNanosecondsPerSecond = 1'000'000'000;
constexpr qint64 kNanosecondsPerMillisecond = 1'000'000;

// Uses lstat, so a link whose target is missing still counts as there. Any failure of the call
// counts as absent.
bool exists(const QString& path)
{
    struct stat status;
    return ::lstat(nativePath(path).constData(), &status) == 0;
}

qint64 nanoseconds(const struct timespec& time)
{
    return qint64(time.tv_sec) * kNanosecondsPerSecond + time.tv_nsec;
}

// To the nearest millisecond, halves away from zero, still in nanoseconds.
qint64 wholeMilliseconds(qint64 nanoseconds)
{
    // Integer division drops the fraction, so adding half first rounds up from the middle:
    // 1'500'000 becomes 2'000'000 and 1'499'999 becomes 1'000'000. Times before 1970 are negated
    // first, so -1'500'000 gives -2'000'000.
    const qint64 half = kNanosecondsPerMillisecond / 2;
    const qint64 milliseconds = nanoseconds >= 0 ? (nanoseconds + half) / kNanosecondsPerMillisecond
                                                 : -((-nanoseconds + half) / kNanosecondsPerMillisecond);
    return milliseconds * kNanosecondsPerMillisecond;
}

Fingerprint folderFingerprint(const QByteArray& root, const struct stat& folder)
{
    qint64 total = 0;
    // Empty until the first file or link is seen, so times before 1970 compare correctly and a
    // tree without files can be told apart.
    std::optional<qint64> latest;
    walkTree(root, [&](const TreeEntry& entry) {
        struct stat status;
        if (::lstat(entry.path.constData(), &status) != 0)
            return true;
        // Subfolders add neither size nor time, and a link adds only its time. An entry whose
        // lstat fails is skipped.
        if (S_ISREG(status.st_mode))
            total += status.st_size;
        if (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))
            latest = std::max(latest.value_or(nanoseconds(status.st_mtim)), nanoseconds(status.st_mtim));
        return true;
    });
    // Only folder times are rounded; a single file keeps its full nanoseconds.
    return {total, wholeMilliseconds(latest.value_or(nanoseconds(folder.st_mtim)))};
}

// A change left as it is, with the reason (an English key).
struct Left {
    const char* reason;
};
using Handled = std::variant<JournalEntry::Item, Left>;

// These texts are also the keys handed to localized(), so rewording one changes the key that is
// looked up.
constexpr const char* kGone = "it is no longer there";
constexpr const char* kChanged = "it changed since the synchronization (size or date), so it was left as it is";
constexpr const char* kNotEmpty = "the folder isn't empty, so it was left as it is";
constexpr const char* kOldVersionGone = "the old version is no longer in the Trash";
constexpr const char* kNotInTrash = "it is no longer in the Trash";
constexpr const char* kPlaceTaken = "something else is at its place now";

bool isUnchanged(const SyncOp& change)
{
    // A missing item has no fingerprint and so never equals the recorded one. Callers test
    // exists() first to report it as gone instead of changed.
    return fingerprint(fileURL(change.path)) == Fingerprint{change.size, change.mtimeNs};
}

// When the Trash doesn't tell the new place, `to` stays empty, but the move is still journaled.
JournalEntry::Item trashItem(const QString& path, const TrashOperation& trash)
{
    const std::optional<QUrl> place = trash(fileURL(path));
    return {.from = path, .to = place ? std::optional(localPath(*place)) : std::nullopt};
}

Handled undoCreated(const SyncOp& change, const TrashOperation& trash)
{
    if (!exists(change.path))
        return Left{kGone};
    if (!isUnchanged(change))
        return Left{kChanged};
    return trashItem(change.path, trash);
}

// Since the run goes backwards, files recorded after their folder have had their turn before the
// folder is checked. Whatever was left in it keeps the folder in place too.
Handled undoCreatedFolder(const SyncOp& change, const TrashOperation& trash)
{
    if (!exists(change.path))
        return Left{kGone};
    if (!isEmptyFolder(fileURL(change.path)))
        return Left{kNotEmpty};
    return trashItem(change.path, trash);
}

// All the checks come before the first move, so a Left answer means that nothing was touched.
Handled undoReplaced(const SyncOp& change, const TrashOperation& trash)
{
    if (!change.trashPath || !exists(*change.trashPath))
        return Left{kOldVersionGone};
    if (!exists(change.path))
        return Left{kGone};
    if (!isUnchanged(change))
        return Left{kChanged};
    const QUrl place = fileURL(change.path);
    // The new version must leave first, because the old one returns to the same path. If this
    // throws, nothing has been moved yet.
    const std::optional<QUrl> newVersion = trash(place);
    try {
        moveBack(fileURL(*change.trashPath), place);
    } catch (const Error&) {
        // The file must not be lost: the version the synchronisation wrote
        // goes back to its place.
        if (newVersion && !exists(change.path)) {
            // A second failure is swallowed so that the first one is what gets reported.
            try {
                moveBack(*newVersion, place);
            } catch (const Error&) {
            }
        }
        // Thrown on even when the new version is back in place: the change was not undone and must
        // become an error line.
        throw;
    }
    // Two moves were made, but one item is answered, so the change counts once in undoneCount.
    return JournalEntry::Item{.from = change.trashPath, .to = change.path};
}

// No fingerprint is compared here; what matters is that the item is still in the Trash and its old
// path is free.
Handled undoTrashed(const SyncOp& change)
{
    if (!change.trashPath || !exists(*change.trashPath))
        return Left{kNotInTrash};
    if (exists(change.path))
        return Left{kPlaceTaken};
    moveBack(fileURL(*change.trashPath), fileURL(change.path));
    return JournalEntry::Item{.from = change.trashPath, .to = change.path};
}

Handled undoChange(const SyncOp& change, const TrashOperation& trash)
{
    switch (change.kind) {
    case SyncOp::Kind::created:
        return undoCreated(change, trash);
    case SyncOp::Kind::createdEmptyDir:
    case SyncOp::Kind::createdDir:
        return undoCreatedFolder(change, trash);
    case SyncOp::Kind::replaced:
        return undoReplaced(change, trash);
    case SyncOp::Kind::trashed:
        return undoTrashed(change);
    }
    Q_UNREACHABLE();
    return Left{kGone};
}

} // namespace

Outcome undo(const QList<SyncOp>& changes, const TrashOperation& trash, const Progress& progress,
             const CancelProbe& isCancelled)
{
    Outcome outcome;
    const qint64 total = changes.size();
    for (qsizetype index = changes.size() - 1; index >= 0; --index) {
        if (isCancelled && isCancelled()) {
            outcome.stopped = true;
            // The change at `index` has not been touched, so it belongs to the rest. With five
            // changes and a stop at index 2, the first three remain, and a later run starts again
            // from the third.
            outcome.remaining = changes.first(index + 1);
            break;
        }
        const SyncOp& change = changes[index];
        // With five changes, index 4 reports 0 handled and index 0 reports 4.
        if (progress)
            progress(total - 1 - index, total, lastPathComponent(fileURL(change.path)));
        try {
            const Handled handled = undoChange(change, trash);
            if (const auto* item = std::get_if<JournalEntry::Item>(&handled)) {
                ++outcome.undoneCount;
                outcome.journalItems.append(*item);
            } else {
                outcome.leftLines.append(change.path + QStringLiteral(": ")
                                         + localized(QString::fromUtf8(std::get<Left>(handled).reason)));
            }
        } catch (const Error& failure) {
            // Caught per change, so one failure doesn't keep the older changes from being tried.
            // Failed and left changes do not enter `remaining`.
            outcome.errorLines.append(change.path + QStringLiteral(": ") + failure.message());
        }
    }
    // For an empty list this is the only report and its total is 0, so a receiver that computes a
    // fraction must guard the division.
    if (progress)
        progress(total, total, QString());
    return outcome;
}

QString summary(const Outcome& outcome)
{
    // Changes not reached are not counted as skipped; they get their own number below.
    const qint64 skipped = outcome.leftLines.size() + outcome.errorLines.size();
    QString text = localizedNumbers(QStringLiteral("Undone: %lld · skipped: %lld"),
                                    {outcome.undoneCount, skipped});
    if (outcome.stopped) {
        text = localized(QStringLiteral("Stopped.")) + u' ' + text + QStringLiteral(" · ")
            + localizedNumbers(QStringLiteral("%lld not reached yet — Undo Sync continues from there"),
                             {qint64(outcome.remaining.size())});
    }
    const auto section = [&](const char* heading, const QStringList& lines) {
        if (lines.isEmpty())
            return;
        text += u'\n' + localizedNumbers(QString::fromUtf8(heading), {qint64(lines.size())}) + u'\n'
            + lines.join(u'\n');
    };
    section("Left as they are (%lld):", outcome.leftLines);
    section("Errors (%lld):", outcome.errorLines);
    return text;
}

std::optional<Fingerprint> fingerprint(const QUrl& item)
{
    const QByteArray path = nativePath(item);
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return std::nullopt;
    if (S_ISDIR(status.st_mode))
        return folderFingerprint(path, status);
    return Fingerprint{status.st_size, nanoseconds(status.st_mtim)};
}

bool isEmptyFolder(const QUrl& folder)
{
    const DirectoryContents contents = directoryContents(localPath(folder));
    // The error must be tested as well, because all_of is true for an empty list and a failed
    // listing without names would pass as an empty folder.
    return contents.error == 0
        && std::all_of(contents.names.cbegin(), contents.names.cend(),
                       [](const QString& name) { return name == QStringLiteral(".DS_Store"); });
}

} // namespace tarnwick::SyncUndo
