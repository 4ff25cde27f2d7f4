#include "core/fileops/FileOpsShred.h"

#include "core/files/FolderPaths.h"
#include "platform/PosixError.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QRandomGenerator>
#include <QtConcurrent>

#include <dirent.h>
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

// The names in the folder; none when it cannot be read.
std::vector<QByteArray> entryNames(const QByteArray& folder)
{
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArrayView name(entry->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name.toByteArray());
    }
    ::closedir(dir);
    return names;
}

QString failureText(const std::optional<QString>& unwritten, int removal)
{
    if (unwritten && removal)
        return localized(QStringLiteral("It couldn't be overwritten (%1) or removed (%2)."))
            .arg(*unwritten, errorReason(removal));
    if (unwritten)
        return localized(QStringLiteral("It was removed without being overwritten (%1), so its "
                                        "contents may still be on the disk."))
            .arg(*unwritten);
    return localized(QStringLiteral("It couldn't be removed (%1).")).arg(errorReason(removal));
}

void shredEntry(const QByteArray& path, int passes, FailureList& failures)
{
    struct stat record;
    if (::lstat(path.constData(), &record) != 0) {
        const int error = errno;
        if (error != ENOENT)
            failures.append({urlOf(path), failureText(std::nullopt, error)});
        return;
    }
    std::optional<QString> unwritten;
    if (S_ISDIR(record.st_mode)) {
        for (const QByteArray& name : entryNames(path))
            shredEntry(path + '/' + name, passes, failures);
    } else if (S_ISREG(record.st_mode) && record.st_size > 0) {
        unwritten = record.st_nlink > 1
            ? localized(QStringLiteral("it has other hard links, which keep its contents"))
            : overwrite(path, record, passes);
    }
    // An emptied folder goes like rmdir; whatever shredding could not see
    // inside it goes with it.
    const int removal = removeTree(path);
    if (unwritten || removal)
        failures.append({urlOf(path), failureText(unwritten, removal)});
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
    shredEntry(nativePath(QDir::cleanPath(localPath(url))), passes, failures);
    return failures;
}

std::optional<QString> overwrite(const QByteArray& path, const struct stat& record, int passes)
{
    // Non-blocking, so that a pipe swapped in for the file cannot hold the
    // open; it changes nothing for a regular file.
    const FileDescriptor file(::open(path.constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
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
