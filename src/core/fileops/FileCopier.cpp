#include "core/fileops/FileCopier.h"

#include "core/files/FileFormatting.h"
#include "core/files/FolderPaths.h"
#include "core/listing/FolderSize.h"
#include "platform/files/CopyFile.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QStringList>
#include <QThreadPool>
#include <QRandomGenerator>
#include <QtConcurrent>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <deque>
#include <thread>
#include <utility>
#include <vector>

namespace tarnwick::FileCopier {

namespace {

// A copy that still differs after this many checks, one second apart, is
// not going to settle.
constexpr int kVerifications = 9;
constexpr auto kVerificationPause = std::chrono::seconds(1);

// AppleDouble companions that Macs leave on FAT volumes.
constexpr QByteArrayView kTwinPrefix{"._"};

// The hidden name an original takes while a move across volumes deletes it.
constexpr QLatin1StringView kLeavingPrefix{".vl-leaving-"};

// Deleted entries named in a message before the rest is only counted.
constexpr qsizetype kNamedDeletions = 5;

// Hexadecimal digits that make an aside name unlikely to be taken.
constexpr qsizetype kAsideDigits = 8;

QByteArray itemPath(const QUrl& url)
{
    QByteArray path = nativePath(url);
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

// An end of a copy named by its whole path.
CopyEnd atPath(const QByteArray& path)
{
    return {AT_FDCWD, path, path};
}

QByteArrayView lastComponent(QByteArrayView path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? path : path.sliced(slash + 1);
}

QString nameOf(QByteArrayView path)
{
    return displayText(lastComponent(path));
}

QString verb(bool moving)
{
    return moving ? localized(QStringLiteral("moved")) : localized(QStringLiteral("copied"));
}

// One copy's shared record, filled in by the status function.
struct Box {
    qint64 copied = 0;
    qint64 finished = 0;
    bool taken = false;
    bool takenAtTop = false;
    QByteArray takenPath;
    QByteArray top;
    QByteArray sourceTop;
    // Whether the source lies on a FAT volume, asked once the first name
    // that may be a companion comes.
    std::optional<bool> onFat;
    struct Fatal {
        int code;
        QByteArray path;
    };
    std::optional<Fatal> fatal;
    Progress onProgress;
    CancelProbe isCancelled;

    bool cancelRequested() const { return isCancelled && isCancelled(); }

    bool skipsTwin(QByteArrayView source)
    {
        if (!lastComponent(source).startsWith(kTwinPrefix))
            return false;
        if (!onFat)
            onFat = isFatVolume(sourceTop);
        return *onFat;
    }

    void report(qint64 bytes)
    {
        copied = bytes;
        if (onProgress)
            onProgress(copied);
    }
};

CopyAnswer status(Box& box, const CopyStatus& status)
{
    if (box.cancelRequested())
        return CopyAnswer::quit;
    switch (status.stage) {
    case CopyStage::error:
        if (status.error == EEXIST) {
            // A companion that is already there is not worth stopping for.
            if (status.destination != box.top
                && lastComponent(status.destination).startsWith(kTwinPrefix))
                return CopyAnswer::proceed;
            box.taken = true;
            box.takenAtTop = status.destination == box.top;
            box.takenPath = status.destination.toByteArray();
            return CopyAnswer::quit;
        }
        // A folder's final attributes or one extended attribute.
        if (status.step == CopyStep::folderCleanup || status.step == CopyStep::xattr)
            return CopyAnswer::proceed;
        box.fatal = Box::Fatal{status.error, status.source.toByteArray()};
        return CopyAnswer::quit;
    case CopyStage::start:
        if (status.step == CopyStep::file && box.skipsTwin(status.source))
            return CopyAnswer::skip;
        return CopyAnswer::proceed;
    case CopyStage::progress:
        if (status.step == CopyStep::data)
            box.report(box.finished + status.bytes);
        return CopyAnswer::proceed;
    case CopyStage::finish:
        if (status.step == CopyStep::data) {
            box.finished += status.bytes;
            box.report(box.finished);
        }
        return CopyAnswer::proceed;
    }
    return CopyAnswer::proceed;
}

// Leaves a read-only folder of the effective user writable, remembering its
// permissions in `unlocked`.
void unlockFolder(const QByteArray& path, std::vector<std::pair<QByteArray, mode_t>>& unlocked)
{
    const auto status = entryStatus(path);
    if (!status || !status->isFolder() || status->owner != ::geteuid()
        || (status->permissions & S_IWUSR))
        return;
    if (setPermissions(path, status->permissions | S_IRUSR | S_IWUSR | S_IXUSR) == 0)
        unlocked.emplace_back(path, status->permissions);
}

std::vector<std::pair<QByteArray, mode_t>> unlockReadOnlyFolders(const QByteArray& path)
{
    std::vector<std::pair<QByteArray, mode_t>> unlocked;
    unlockFolder(path, unlocked);
    walkTree(path, [&](const TreeEntry& entry) {
        unlockFolder(entry.path, unlocked);
        return true;
    });
    return unlocked;
}

// Deletes the tree, unlocking the user's read-only folders for a second try;
// the error number of that try, 0 when it is gone.
int removeUnlocking(const QByteArray& path)
{
    if (removeTree(path) == 0)
        return 0;
    const auto unlocked = unlockReadOnlyFolders(path);
    const int error = removeTree(path);
    if (error != 0) {
        for (const auto& [folder, permissions] : unlocked)
            setPermissions(folder, permissions);
    }
    return error;
}

bool containsLockedItem(const QByteArray& path)
{
    bool locked = false;
    walkTree(path, [&](const TreeEntry& entry) {
        const auto status = entryStatus(entry.path);
        locked = status && status->immutable;
        return !locked;
    });
    return locked;
}

bool isLocked(const QByteArray& path)
{
    const auto status = entryStatus(path);
    return status && status->immutable;
}

// Removes what a copy made at `destination`; when that fails the user is
// told where it stays instead of being told nothing was left behind.
void removeUnfinishedCopy(const QByteArray& destination, const QString& name)
{
    if (const int error = removeUnlocking(destination))
        throw UnfinishedCopyStays(name, displayText(destination), errorReason(error));
}

[[noreturn]] void throwCopyFailure(const Box& box, const CopyResult& result,
                                   const QByteArray& destination, const QString& name)
{
    const int error = box.taken ? EEXIST : box.fatal ? box.fatal->code : result.error;
    const bool cancelled = box.taken
        ? box.cancelRequested()
        : box.cancelRequested() || (!box.fatal && error == ECANCELED);
    // Only what this copy created is removed; a name in use at the
    // destination itself belongs to someone else.
    if (result.createdTop)
        removeUnfinishedCopy(destination, name);
    if (cancelled)
        throw Cancelled();
    if (box.fatal && (error == EPERM || error == EACCES))
        throw Incomplete(name, error, pathText(box.fatal->path));
    throw posixError(error, box.taken && !box.takenAtTop ? nameOf(box.takenPath) : name, false);
}

// Compares the entries of a copy with their sources: the walk hands them
// over in pieces, which `workers` threads compare side by side while the
// walk goes on; the mismatch reported is the first in the walk's order.
class EntryChecks {
public:
    EntryChecks(const QByteArray& source, const QByteArray& destination, int workers)
        : source_(source), destination_(destination), workers_(std::max(1, workers))
    {
        pool_.setMaxThreadCount(workers_);
    }
    EntryChecks(const EntryChecks&) = delete;
    EntryChecks& operator=(const EntryChecks&) = delete;
    ~EntryChecks() { pool_.waitForDone(); }

    // Adds the entry at `relative` below both tops; false once a mismatch is
    // found, which ends the walk.
    bool add(QByteArrayView relative)
    {
        piece_.emplace_back(relative.toByteArray());
        if (qsizetype(piece_.size()) == kPiece)
            handOver();
        return !mismatch_;
    }

    std::optional<SizeMismatch> firstMismatch()
    {
        handOver();
        while (!mismatch_ && !checking_.empty())
            takeFirst();
        return mismatch_;
    }

private:
    // Entries compared as one piece of work.
    static constexpr qsizetype kPiece = 64;

    using Piece = std::vector<QByteArray>;

    static std::optional<SizeMismatch> compare(const QByteArray& source, const QByteArray& destination,
                                               const Piece& piece)
    {
        for (const QByteArray& relative : piece) {
            if (auto mismatch = compareEntry(source + '/' + relative, destination + '/' + relative))
                return mismatch;
        }
        return std::nullopt;
    }

    void handOver()
    {
        if (piece_.empty() || mismatch_)
            return;
        if (workers_ == 1) {
            mismatch_ = compare(source_, destination_, piece_);
        } else {
            checking_.push_back(QtConcurrent::run(&pool_, compare, source_, destination_, std::move(piece_)));
            // Enough pieces in hand that no worker waits for the walk.
            if (qsizetype(checking_.size()) > 4 * workers_)
                takeFirst();
        }
        piece_.clear();
    }

    void takeFirst()
    {
        mismatch_ = checking_.front().result();
        checking_.pop_front();
    }

    const QByteArray& source_;
    const QByteArray& destination_;
    const int workers_;
    QThreadPool pool_;
    Piece piece_;
    std::deque<QFuture<std::optional<SizeMismatch>>> checking_;
    std::optional<SizeMismatch> mismatch_;
};

// A destination already in use fails before anything is read or made.
// (The copy's exclusive creation would find it too, after the first steps.)
void refuseTakenName(const QByteArray& source, const QByteArray& destination)
{
    if (entryStatus(destination))
        throw posixError(EEXIST, nameOf(source), false);
}

// verify of the two ends; `copied` gets the status of the copy's top as
// it was read.
std::optional<SizeMismatch> verifyEnds(const CopyEnd& source, const CopyEnd& destination,
                                       const CopyWorkers& workers, std::optional<EntryStatus>& copied);

std::optional<EntryStatus> copyOnce(const CopyEnd& source, const CopyEnd& destination, bool clone,
                                    const Progress& progress, const CancelProbe& isCancelled,
                                    const CopyWorkers& workers)
{
    const QString name = nameOf(source.path);
    Box box;
    box.top = destination.path;
    box.sourceTop = source.path;
    box.onProgress = progress;
    box.isCancelled = isCancelled;
    const CopyResult result = copyItem(
        source, destination, clone, [&box](const CopyStatus& report) { return status(box, report); },
        workers);
    if (result.error != 0)
        throwCopyFailure(box, result, destination.path, name);

    for (int check = 1;; ++check) {
        std::optional<EntryStatus> copied;
        const auto mismatch = verifyEnds(source, destination, workers, copied);
        if (!mismatch)
            return copied;
        if (check == kVerifications) {
            removeUnfinishedCopy(destination.path, name);
            throw *mismatch;
        }
        std::this_thread::sleep_for(kVerificationPause);
    }
}

std::optional<EntryStatus> copyNative(const CopyEnd& source, const CopyEnd& destination, bool clone,
                                      const Progress& progress, const CancelProbe& isCancelled,
                                      const CopyWorkers& workers = {})
{
    try {
        return copyOnce(source, destination, clone, progress, isCancelled, workers);
    } catch (const Incomplete& refused) {
        // Some volumes refuse to share blocks where a plain copy is allowed.
        if (!clone || refused.code() != EACCES)
            throw;
        return copyOnce(source, destination, false, progress, isCancelled, workers);
    }
}

// The file system cannot promise an exclusive rename. EOPNOTSUPP is ENOTSUP
// on Linux.
bool exclusiveRenameUnsupported(int error)
{
    return error == EINVAL || error == ENOTSUP || error == EOPNOTSUPP || error == ENOSYS;
}

// Where the file system cannot promise an exclusive rename, one that finds
// the name free is as good.
int renameExclusively(const QByteArray& from, const QByteArray& to)
{
    const int error = renameItem(from, to, true);
    if (!exclusiveRenameUnsupported(error))
        return error;
    return entryStatus(to) ? EEXIST : renameItem(from, to, false);
}

// Whether deleting would be refused inside the folder at `path`: one the
// user may not change and removeUnlocking cannot open up; the error number,
// 0 when not.
int folderRefuses(const QByteArray& path)
{
    const auto status = entryStatus(path);
    if (!status || !status->isFolder() || status->owner == ::geteuid())
        return 0;
    return ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The error number deleting the item would meet at such a folder, the item
// itself included; 0 when there is none.
int folderThatStays(const QByteArray& path)
{
    int error = folderRefuses(path);
    if (error == 0)
        walkTree(path, [&](const TreeEntry& entry) {
            error = entry.isFolder ? folderRefuses(entry.path) : 0;
            return error == 0;
        });
    return error;
}

// The paths below `root` of every entry in it, parents before children.
QList<QByteArray> entriesBelow(const QByteArray& root)
{
    QList<QByteArray> entries;
    walkTree(root, [&](const TreeEntry& entry) {
        entries.append(entry.relative.toByteArray());
        return true;
    });
    return entries;
}

// The entries of `before` that are gone from below `root`, a folder
// standing for everything it held.
QStringList deletedEntries(const QByteArray& root, const QList<QByteArray>& before)
{
    QList<QByteArray> gone;
    for (const QByteArray& entry : before) {
        const bool inGoneFolder = std::any_of(gone.cbegin(), gone.cend(), [&](const QByteArray& folder) {
            return entry.startsWith(folder + '/');
        });
        if (!inGoneFolder && !entryStatus(root + '/' + entry))
            gone.append(entry);
    }
    QStringList names;
    for (const QByteArray& entry : gone)
        names.append(displayText(entry));
    return names;
}

void moveAcrossVolumes(const QByteArray& source, const QByteArray& destination,
                       const Progress& progress, const CancelProbe& isCancelled)
{
    const QString name = nameOf(source);
    if (isLocked(source))
        throw Locked(name);
    refuseTakenName(source, destination);
    copyNative(atPath(source), atPath(destination), true, progress, isCancelled);
    // Deleting stops at the first entry that refuses, after deleting what
    // came before it: look first, so that an original that cannot go stays
    // whole. Renaming it aside proves that its own folder lets it go.
    if (containsLockedItem(source))
        throw OriginalStays(name, errorReason(EPERM), true);
    if (const int error = folderThatStays(source))
        throw OriginalStays(name, errorReason(error), false);
    const QByteArray leaving = nativePath(asideURL(fileURL(source), kLeavingPrefix));
    if (const int error = renameExclusively(source, leaving))
        throw OriginalStays(name, errorReason(error), false);
    const QList<QByteArray> entries = entriesBelow(leaving);
    const int error = removeUnlocking(leaving);
    if (error == 0)
        return;
    // What is left goes back under its own name, where the user looks for it.
    const QByteArray remains = renameExclusively(leaving, source) == 0 ? source : leaving;
    const QStringList deleted = deletedEntries(remains, entries);
    if (deleted.isEmpty())
        throw OriginalStays(name, errorReason(error), isLocked(remains) || containsLockedItem(remains));
    throw OriginalPartlyDeleted(name, errorReason(error), deleted, displayText(remains),
                                displayText(destination));
}

// Whole seconds or minutes, halves away from zero.
qint64 rounded(double value)
{
    return qint64(std::round(value));
}

} // namespace

SizeMismatch::SizeMismatch(const QString& name, qint64 original, std::optional<qint64> copied,
                           std::optional<QString> missingKind)
    : Error(missingKind
                ? localized(QStringLiteral("The copy is incomplete: the %1 “%2” is missing at the "
                                           "destination. The original is kept. Check the "
                                           "destination and copy it again."))
                      .arg(*missingKind, name)
                : localized(QStringLiteral("The copy of “%1” doesn't match: %2 here, %3 at the "
                                           "destination. The original is kept. Check the "
                                           "destination and copy it again."))
                      .arg(name, formatBytes(original),
                           copied ? formatBytes(*copied) : localized(QStringLiteral("missing")))),
      name_(name), original_(original), copied_(copied), missingKind_(std::move(missingKind))
{
}

bool SizeMismatch::operator==(const SizeMismatch& other) const
{
    return name_ == other.name_ && original_ == other.original_ && copied_ == other.copied_
        && missingKind_ == other.missingKind_;
}

Locked::Locked(const QString& name)
    : Error(localized(QStringLiteral("“%1” is locked, so it can't be moved to another disk (the "
                                     "original would stay behind). Unlock it (sudo chattr -i) "
                                     "and move it again, or copy it instead."))
                .arg(name)),
      name_(name)
{
}

OriginalStays::OriginalStays(const QString& name, const QString& why, bool locked)
    : Error(localized(QStringLiteral("“%1” was copied to the destination and checked, but the "
                                     "original couldn't be deleted (%2). Both copies are intact. "))
                .arg(name, why)
            + (locked ? localized(QStringLiteral("It is locked: unlock it (sudo chattr -i) and "
                                                 "delete it."))
                      : localized(QStringLiteral("Check its permissions in the file properties "
                                                 "and delete it.")))),
      name_(name), why_(why), locked_(locked)
{
}

namespace {

// “a.jpg”, “b.jpg” … and 3 more
QString namedList(const QStringList& entries)
{
    QStringList named;
    for (const QString& entry : entries.first(std::min(entries.size(), kNamedDeletions)))
        named.append(u'“' + entry + u'”');
    const QString list = named.join(QStringLiteral(", "));
    if (entries.size() <= kNamedDeletions)
        return list;
    return localized(QStringLiteral("%1 and %2 more")).arg(list).arg(entries.size() - kNamedDeletions);
}

} // namespace

OriginalPartlyDeleted::OriginalPartlyDeleted(const QString& name, const QString& why,
                                             const QStringList& deleted, const QString& remains,
                                             const QString& copy)
    : Error(localized(QStringLiteral("“%1” was copied to “%2” and checked, but deleting the "
                                     "original stopped part-way (%3). Deleted from the original: "
                                     "%4. What is left of it is in “%5”; the complete copy is at "
                                     "“%2”. Check the permissions of what is left in the file "
                                     "properties and delete it."))
                .arg(name, copy, why, namedList(deleted), remains)),
      name_(name), deleted_(deleted), remains_(remains)
{
}

Cancelled::Cancelled() : Error(QString()) {}

Incomplete::Incomplete(const QString& name, int code, const QString& path)
    : Error((nameOf(nativePath(path)) == name
                 ? localized(QStringLiteral("“%1” couldn't be copied: it can't be read or written "
                                            "(%2). The original is untouched and nothing was left "
                                            "at the destination. "))
                       .arg(name, errorReason(code))
                 : localized(QStringLiteral("“%1” couldn't be copied completely: “%2” failed (%3). "
                                            "The original is untouched and the unfinished copy "
                                            "was removed. "))
                       .arg(name, nameOf(nativePath(path)), errorReason(code)))
            + localized(QStringLiteral("Check that you may read it (file properties ▸ "
                                       "Permissions), then copy it again."))),
      name_(name), code_(code), path_(path)
{
}

UnfinishedCopyStays::UnfinishedCopyStays(const QString& name, const QString& path,
                                         const QString& why)
    : Error(localized(QStringLiteral("“%1” couldn't be copied, and the unfinished copy at “%2” "
                                     "couldn't be removed (%3). The original is untouched. Delete "
                                     "the unfinished copy, then copy it again."))
                .arg(name, path, why)),
      name_(name), path_(path), why_(why)
{
}

void copy(const QUrl& source, const QUrl& destination, bool clone, const Progress& progress,
          const CancelProbe& isCancelled, const CopyWorkers& workers)
{
    const QByteArray from = itemPath(source);
    const QByteArray to = itemPath(destination);
    refuseTakenName(from, to);
    copyNative(atPath(from), atPath(to), clone, progress, isCancelled, workers);
}

std::optional<EntryStatus> copyAt(const CopyEnd& source, const CopyEnd& destination, bool clone,
                                  const Progress& progress, const CancelProbe& isCancelled,
                                  const CopyWorkers& workers)
{
    return copyNative(source, destination, clone, progress, isCancelled, workers);
}

void move(const QUrl& source, const QUrl& destination, const Progress& progress,
          const CancelProbe& isCancelled)
{
    const QByteArray from = itemPath(source);
    const QByteArray to = itemPath(destination);
    const int error = renameExclusively(from, to);
    if (error == 0) {
        if (progress)
            progress(itemSize(destination));
        return;
    }
    if (error == EXDEV)
        return moveAcrossVolumes(from, to, progress, isCancelled);
    throw posixError(error, nameOf(from), true);
}

QUrl asideURL(const QUrl& item, QLatin1StringView prefix)
{
    return fileURL(childPath(parentPath(item), asideName(prefix)));
}

QString asideName(QLatin1StringView prefix)
{
    // The seeded generator: the system's source costs a processor
    // instruction that virtual machines make slow, once per file of a run.
    const quint32 digits = QRandomGenerator::global()->generate();
    return prefix + QStringLiteral("%1").arg(digits, int(kAsideDigits), 16, QChar(u'0')).toUpper();
}

std::optional<QUrl> retryWithOwnerWrite(const QUrl& folder,
                                        const std::function<std::optional<QUrl>()>& step)
{
    try {
        return step();
    } catch (...) {
        const QByteArray path = itemPath(folder);
        const auto status = entryStatus(path);
        if (!status || !status->isFolder() || status->owner != ::geteuid()
            || (status->permissions & S_IWUSR)
            || setPermissions(path, status->permissions | S_IWUSR) != 0)
            throw;
        std::optional<QUrl> result;
        try {
            result = step();
        } catch (...) {
            setPermissions(path, status->permissions);
            throw;
        }
        setPermissions(result ? itemPath(*result) : path, status->permissions);
        return result;
    }
}

void removeItem(const QUrl& item)
{
    const QByteArray path = itemPath(item);
    if (const int error = removeUnlocking(path))
        throw PosixError(error, localized(QStringLiteral("“%1” couldn't be deleted: %2."))
                                    .arg(nameOf(path), errorReason(error)));
}

qint64 itemSize(const QUrl& item)
{
    const auto status = entryStatus(itemPath(item));
    if (!status)
        return 0;
    return status->isFolder() ? folderSize(item) : status->size;
}

QString progressText(qint64 done, qint64 total, double elapsed)
{
    QStringList parts{formatBytes(done) + localized(QStringLiteral(" of ")) + formatBytes(total)};
    if (elapsed > 0.5 && done > 0) {
        const double rate = double(done) / elapsed;
        parts << formatBytes(qint64(rate)) + QStringLiteral("/s");
        if (done < total) {
            const double secondsLeft = double(total - done) / rate;
            parts << (secondsLeft < 60
                          ? QString::number(rounded(secondsLeft)) + localized(QStringLiteral(" s left"))
                          : QString::number(rounded(secondsLeft / 60))
                              + localized(QStringLiteral(" min left")));
        }
    }
    return parts.join(QStringLiteral(" · "));
}

QString failureText(const QString& name, bool moving, int code)
{
    switch (code) {
    case EPERM:
    case EACCES:
        return localized(QStringLiteral("“%1” can't be %2: the destination or the item itself is "
                                        "not accessible (%3). The original is untouched. Check "
                                        "permissions in the file properties (a locked or read-only "
                                        "item or folder cannot be moved) and try again."))
            .arg(name, verb(moving), errorReason(code));
    case EEXIST:
        return localized(QStringLiteral("“%1” can't be %2: something with the same name is already "
                                        "there (this disk treats names that differ only in letter "
                                        "case as the same). The original is untouched. Rename one "
                                        "of them and try again."))
            .arg(name, verb(moving));
    case EFBIG:
        return localized(QStringLiteral("“%1” is too large for the destination disk (a FAT32 disk "
                                        "holds files up to 4 GB). The original is untouched. Use a "
                                        "disk formatted as exFAT or ext4, or split the file."))
            .arg(name);
    case ENOSPC:
    case EDQUOT:
        return localized(QStringLiteral("“%1” doesn't fit: there is not enough free space on the "
                                        "destination. The original is untouched and nothing was "
                                        "left half-copied. Free some space or choose another "
                                        "disk."))
            .arg(name);
    case EROFS:
        return localized(QStringLiteral("The destination disk is read-only, so “%1” can't be "
                                        "written there. The original is untouched. Choose another "
                                        "disk or make this one writable."))
            .arg(name);
    case ENAMETOOLONG:
        return localized(QStringLiteral("The name “%1” is too long for the destination disk. "
                                        "Shorten it and try again; the original is untouched."))
            .arg(name);
    default:
        return localized(QStringLiteral("“%1” can't be %2: %3. The original is untouched; nothing "
                                        "was left half-copied. Check the destination and try "
                                        "again."))
            .arg(name, verb(moving), errorReason(code));
    }
}

PosixError posixError(int code, const QString& name, bool moving)
{
    return PosixError(code, failureText(name, moving, code));
}

namespace {

// compareEntry of a source whose status is `original` with a copy whose
// status is `copied`.
std::optional<SizeMismatch> compareWith(const std::optional<EntryStatus>& original,
                                        const std::optional<EntryStatus>& copied, const QByteArray& source)
{
    if (!original)
        return std::nullopt;
    const std::optional<qint64> copiedSize =
        copied ? std::optional<qint64>(copied->size) : std::nullopt;
    switch (original->type) {
    case EntryStatus::Type::file:
        if (copied && copied->type == EntryStatus::Type::file && copied->size == original->size)
            return std::nullopt;
        return SizeMismatch(nameOf(source), original->size, copiedSize, std::nullopt);
    case EntryStatus::Type::folder:
        if (copied && copied->type == EntryStatus::Type::folder)
            return std::nullopt;
        return SizeMismatch(nameOf(source), 0, copiedSize, localized(QStringLiteral("folder")));
    case EntryStatus::Type::link:
        if (copied && copied->type == EntryStatus::Type::link)
            return std::nullopt;
        return SizeMismatch(nameOf(source), 0, copiedSize, localized(QStringLiteral("link")));
    case EntryStatus::Type::other:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<SizeMismatch> compareEntry(const QByteArray& source, const QByteArray& destination)
{
    const std::optional<EntryStatus> original = entryStatus(source);
    return compareWith(original, original ? entryStatus(destination) : std::nullopt, source);
}

std::optional<SizeMismatch> verify(const QByteArray& source, const QByteArray& destination,
                                   const CopyWorkers& workers)
{
    std::optional<EntryStatus> copied;
    return verifyEnds(atPath(source), atPath(destination), workers, copied);
}

namespace {

std::optional<SizeMismatch> verifyEnds(const CopyEnd& source, const CopyEnd& destination,
                                       const CopyWorkers& workers, std::optional<EntryStatus>& copied)
{
    // The tops through their folders; what lies below a folder by path.
    const auto top = entryStatusAt(source.folder, source.name.constData(), source.path);
    copied = entryStatusAt(destination.folder, destination.name.constData(), destination.path);
    if (auto mismatch = compareWith(top, copied, source.path))
        return mismatch;
    if (!top || !top->isFolder())
        return std::nullopt;
    const bool skipTwins = isFatVolume(source.path);
    EntryChecks checks(source.path, destination.path, workers.count);
    walkTree(source.path, [&](const TreeEntry& entry) {
        return (skipTwins && lastComponent(entry.relative).startsWith(kTwinPrefix))
            || checks.add(entry.relative);
    });
    return checks.firstMismatch();
}

} // namespace

} // namespace tarnwick::FileCopier
