#include "core/fileops/FileOpsShred.h"

#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/TreeRemoval.h"
#include "platform/text/Localization.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QRandomGenerator>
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

QString neitherOverwrittenNorRemoved(const QString& reason, int error)
{
    return localized(QStringLiteral("It couldn't be overwritten (%1) or removed (%2)."))
        .arg(reason, errorReason(error));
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
        QFuture<FailureList> running = QtConcurrent::run([url, passes] { return shredItem(url, passes); });
        failures += co_await running;
    }
    progress.finish();
    co_return failures;
}

FailureList shredItem(const QUrl& url, int passes)
{
    FailureList failures;
    // The entry removed without being overwritten in full, and why: should
    // its removal fail too, one sentence says both.
    QByteArray unwrittenPath;
    QString unwritten;
    TreeRemoval removal;
    removal.beforeDeleting = [&](const EntryToRemove& entry) {
        if (!S_ISREG(entry.status.st_mode) || entry.status.st_size == 0)
            return true;
        if (entry.status.st_nlink > 1)
            unwritten = hardLinks();
        else if (const std::optional<QString> reason = overwrite(entry.folder, entry.name, entry.path, entry.status, passes))
            unwritten = *reason;
        else
            return true;
        unwrittenPath = entry.path;
        failures.append({urlOf(entry.path), removedUnwritten(unwritten)});
        return true;
    };
    removal.failed = [&](const QByteArray& path, int error) {
        // An item that is already gone is no failure.
        if (error == ENOENT)
            return true;
        if (path == unwrittenPath)
            failures.last().message = neitherOverwrittenNorRemoved(unwritten, error);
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
    const FileDescriptor file(::openat(folder, name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!file.isOpen())
        return errorReason(errno);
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
