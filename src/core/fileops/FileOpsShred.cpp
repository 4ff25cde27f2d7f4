#include "core/fileops/FileOpsShred.h"

#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/TreeRemoval.h"
#include "platform/text/Localization.h"
#include "platform/threads/WorkPool.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QtConcurrent>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace tarnwick::FileOps {
namespace {

constexpr qint64 kChunk = 65536;

QUrl urlOf(const QByteArray& path)
{
    return fileURL(path);
}

QString removalFailure(int error)
{
    return localized(QStringLiteral("It couldn't be removed (%1).")).arg(errorReason(error));
}

QString hardLinks()
{
    return localized(QStringLiteral("it has other hard links, which keep its contents"));
}

QString removedUnwritten(const QString& reason)
{
    return localized(QStringLiteral("It was removed without being overwritten (%1), so its contents may still be "
                                    "on the disk."))
        .arg(reason);
}

QString keptUnwritten(const QString& reason)
{
    return localized(QStringLiteral("It couldn't be overwritten in full (%1), so it was left in place.")).arg(reason);
}

QString neitherOverwrittenNorRemoved(const QString& reason, int error)
{
    return localized(QStringLiteral("It couldn't be overwritten (%1) or removed (%2)."))
        .arg(reason, errorReason(error));
}

// The user's own read-only file, opened for writing with owner write lent
// to it, as the copier lends it to the user's read-only folders; none
// (refused) when the open was refused for another reason or the file is not
// the user's. The file is reached through a handle (O_PATH) that is checked
// to be the entry `record` describes, so the rights of nothing else change;
// the caller gives the rights back.
FileDescriptor openLendingOwnerWrite(int folder, const char* name, const struct stat& record, int refused)
{
    if (refused != EACCES || record.st_uid != ::geteuid() || (record.st_mode & S_IWUSR))
        return {};
    const FileDescriptor handle(::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat found;
    if (!handle.isOpen() || ::fstat(handle.get(), &found) != 0 || !S_ISREG(found.st_mode)
        || found.st_dev != record.st_dev || found.st_ino != record.st_ino)
        return {};
    // The handle's own entry in /proc reaches the file itself, never a name.
    const QByteArray itself = "/proc/self/fd/" + QByteArray::number(handle.get());
    if (::chmod(itself.constData(), (found.st_mode & 07777) | S_IWUSR) != 0)
        return {};
    FileDescriptor file(::open(itself.constData(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen())
        ::chmod(itself.constData(), found.st_mode & 07777);
    return file;
}

// One write of at most `length` bytes of fresh random data; the bytes
// written, or -1 with errno set.
ssize_t writeRandom(int fd, const QByteArray& path, std::vector<quint32>& buffer, qint64 length)
{
    length = std::min(length, FileSystemFaults::transferLimitFor(path));
    QRandomGenerator::system()->fillRange(buffer.data(),
                                          qsizetype((length + 3) / qint64(sizeof(quint32))));
    if (const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::write, path)) {
        errno = injected;
        return -1;
    }
    return ::write(fd, buffer.data(), size_t(length));
}

} // namespace

QCoro::Task<FailureList> shred(QList<QUrl> urls, int passes, OperationProgress& progress)
{
    progress.start(localized(QStringLiteral("Shredding…")));
    const qsizetype denominator = std::max<qsizetype>(urls.size(), 1);
    FailureList failures;
    for (qsizetype index = 0; index < urls.size(); ++index) {
        if (progress.cancelled())
            break;
        const QUrl url = urls[index];
        progress.setDetail(displayName(url));
        progress.setFraction(double(index) / double(denominator));
        // The future is a named local: g++ 12 frees a temporary one inside
        // the co_await expression while the coroutine still waits on it.
        QFuture<FailureList> running = QtConcurrent::run(&workPool(), [url, passes] { return shredItem(url, passes); });
        failures += co_await running;
    }
    progress.finish();
    co_return failures;
}

FailureList shredItem(const QUrl& url, int passes)
{
    FailureList failures;
    // The entry removed unwritten because other hard links keep its
    // contents: should its removal fail too, one sentence says both.
    QByteArray hardLinked;
    TreeRemoval removal;
    removal.beforeDeleting = [&](const EntryToRemove& entry) {
        if (!S_ISREG(entry.status.st_mode) || entry.status.st_size == 0)
            return true;
        if (entry.status.st_nlink > 1) {
            hardLinked = entry.path;
            failures.append({urlOf(entry.path), removedUnwritten(hardLinks())});
            return true;
        }
        if (const std::optional<QString> unwritten = overwrite(entry.folder, entry.name, entry.path, entry.status, passes)) {
            failures.append({urlOf(entry.path), keptUnwritten(*unwritten)});
            return false;
        }
        return true;
    };
    removal.failed = [&](const QByteArray& path, int error) {
        // An item that is already gone is no failure.
        if (error == ENOENT)
            return true;
        if (path == hardLinked)
            failures.last().message = neitherOverwrittenNorRemoved(hardLinks(), error);
        else
            failures.append({urlOf(path), removalFailure(error)});
        return true;
    };
    removeTree(nativePath(QDir::cleanPath(localPath(url))), removal);
    return failures;
}

std::optional<QString> overwrite(int folder, const char* name, const QByteArray& path, const struct stat& record,
                                 int passes)
{
    // Non-blocking, so that a pipe swapped in for the file cannot hold the
    // open; it changes nothing for a regular file.
    FileDescriptor file(::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    std::optional<mode_t> lent;
    if (!file.isOpen()) {
        const int refused = errno;
        file = openLendingOwnerWrite(folder, name, record, refused);
        if (!file.isOpen())
            return errorReason(refused);
        lent = mode_t(record.st_mode & 07777);
    }
    // The rights lent for the overwrite go back whatever happens, so a file
    // left in place is as its owner made it.
    const auto giveBack = qScopeGuard([&] {
        if (lent)
            ::fchmod(file.get(), *lent);
    });
    struct stat opened;
    if (::fstat(file.get(), &opened) != 0)
        return errorReason(errno);
    if (!S_ISREG(opened.st_mode) || opened.st_dev != record.st_dev || opened.st_ino != record.st_ino)
        return localized(QStringLiteral("it was replaced while it was being shredded"));

    const qint64 size = opened.st_size;
    std::vector<quint32> buffer(kChunk / sizeof(quint32));
    for (int pass = 0; pass < std::max(passes, 1); ++pass) {
        if (::lseek(file.get(), 0, SEEK_SET) != 0)
            return errorReason(errno);
        for (qint64 done = 0; done < size;) {
            const ssize_t written = writeRandom(file.get(), path, buffer, std::min(kChunk, size - done));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return errorReason(written < 0 ? errno : EIO);
            done += written;
        }
        // Linux has no F_FULLFSYNC; fsync is its strongest flush: it writes
        // the data back and asks the device to empty its cache where the
        // file system issues cache flushes.
        if (::fsync(file.get()) != 0)
            return errorReason(errno);
    }
    return std::nullopt;
}

} // namespace tarnwick::FileOps
