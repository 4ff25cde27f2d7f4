#include "platform/files/WholeFile.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"

#include <QRandomGenerator>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

int writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    return 0;
}

// A new file beside `path` under a name nobody uses, left in `temporary`.
// Made like any new file (0666 less the umask), unlike mkstemp's 0600, so a
// list others read stays readable to them.
FileDescriptor createBeside(const QByteArray& path, QByteArray& temporary)
{
    for (;;) {
        temporary = path + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        FileDescriptor fd(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.isOpen() || errno != EEXIST)
            return fd;
    }
}

} // namespace

WholeFile readWholeFile(const QByteArray& path, qint64 limit)
{
    WholeFile file;
    if (const int fault = FileSystemFaults::errorFor(FileSystemFaults::Call::read, path)) {
        file.error = fault;
        return file;
    }
    // Without waiting: a pipe's open would wait for a writer.
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (!fd.isOpen() || ::fstat(fd.get(), &status) != 0) {
        file.error = errno;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return file;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || file.content.size() + count > limit) {
            file.error = count < 0 ? errno : EFBIG;
            file.content.clear();
            return file;
        }
        if (count == 0)
            return file;
        file.content.append(buffer, count);
    }
}

int replaceWholeFile(const QByteArray& path, const QByteArray& content)
{
    QByteArray temporary;
    const FileDescriptor fd = createBeside(path, temporary);
    if (!fd.isOpen())
        return errno;
    int error = writeAll(fd.get(), content);
    struct stat existing;
    if (!error && ::stat(path.constData(), &existing) == 0
        && ::fchmod(fd.get(), existing.st_mode & 07777) != 0)
        error = errno;
    if (!error && ::fsync(fd.get()) != 0)
        error = errno;
    if (!error && ::rename(temporary.constData(), path.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.constData());
    return error;
}

int createWholeFile(const QByteArray& path, const QByteArray& content)
{
    QByteArray temporary;
    const FileDescriptor fd = createBeside(path, temporary);
    if (!fd.isOpen())
        return errno;
    int error = FileSystemFaults::errorFor(FileSystemFaults::Call::write, temporary);
    if (!error)
        error = writeAll(fd.get(), content);
    if (!error && ::fsync(fd.get()) != 0)
        error = errno;
    if (!error) {
        error = renameItem(temporary, path, true);
        // A volume that cannot rename without replacing can still make a
        // hard link, which never replaces either.
        if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
            error = ::link(temporary.constData(), path.constData()) == 0 ? 0 : errno;
            if (!error)
                ::unlink(temporary.constData());
        }
    }
    if (error)
        ::unlink(temporary.constData());
    return error;
}

} // namespace tarnwick
