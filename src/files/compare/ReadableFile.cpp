/*
 * Reads one regular file in two ways that don't disturb each other: at a position that seek and
 * read move through QFile, and at a given offset through pread. Failures to open, seek or read go
 * through fail, which throws a PosixError naming the file; dataFrom instead falls back to the
 * offset it was asked about.
 */
#include "files/compare/ReadableFile.h"

#include "files/compare/ProblemText.h"
#include "platform/PosixError.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativeFile.h"
#include "platform/files/NativePath.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tarnwick {

ReadableFile::ReadableFile(const QUrl& url) : url_(url), path_(nativePath(url))
{
    if (const int fault = FileSystemFaults::errorFor(FileSystemFaults::Call::windowRead, path_))
        fail(fault);
    // Cleared first, so a refusal that sets no errno is reported as EIO and not under a number
    // left from an earlier call.
    errno = 0;
    if (!openForReading(file_, path_))
        fail(errno != 0 ? errno : EIO);
    ::posix_fadvise(file_.handle(), 0, 0, POSIX_FADV_SEQUENTIAL);
}

qint64 ReadableFile::size() const
{
    return file_.size();
}

void ReadableFile::seek(qint64 offset)
{
    if (!file_.seek(offset))
        fail(EINVAL);
}

qint64 ReadableFile::read(char* buffer, qint64 count)
{
    if (const int fault = FileSystemFaults::errorFor(FileSystemFaults::Call::windowRead, path_))
        fail(fault);
    errno = 0;
    const qint64 got = file_.read(buffer, count);
    if (got < 0)
        fail(errno != 0 ? errno : EIO);
    return got;
}

qint64 ReadableFile::dataFrom(qint64 offset)
{
    // The query moves the descriptor's offset, under the file's buffer: it
    // is put back where it was.
    const int fd = file_.handle();
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0)
        return offset;
    const off_t data = ::lseek(fd, off_t(offset), SEEK_DATA);
    // Kept now because the lseek that restores the position may change errno.
    const int error = errno;
    (void)::lseek(fd, position, SEEK_SET);
    if (data >= 0)
        return std::max<qint64>(data, offset);
    // ENXIO means no data follows: with a size of 100, offset 40 gives 100 and offset 150 stays
    // 150.
    return error == ENXIO ? std::max(offset, size()) : offset;
}

qint64 ReadableFile::readAt(qint64 offset, char* buffer, qint64 count) const
{
    if (const int fault = FileSystemFaults::errorFor(FileSystemFaults::Call::windowRead, path_))
        fail(fault);
    qint64 done = 0;
    while (done < count) {
        // pread may return less than asked: after 60 of 100 bytes, the next turn asks for 40 at
        // offset + 60.
        const ssize_t got = ::pread(file_.handle(), buffer + done, size_t(count - done), off_t(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail(errno);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

void ReadableFile::fail(int error) const
{
    throw PosixError(error, namedProblem(url_, error));
}

} // namespace tarnwick
