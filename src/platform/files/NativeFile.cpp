#include "platform/files/NativeFile.h"

#include "platform/files/FileSystemFaults.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {

bool openForReading(QFile& file, const QByteArray& path)
{
    // Opened without waiting and judged by the descriptor before a byte is
    // read: a named pipe would wait for a writer for ever.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status;
    const int error = ::fstat(fd, &status) != 0 ? errno : !S_ISREG(status.st_mode) ? EINVAL : 0;
    if (error != 0) {
        ::close(fd);
        errno = error;
        return false;
    }
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    errno = EIO;
    return false;
}

ContentOpen openRegularFile(QFile& file, const QByteArray& path)
{
    if (const int fault = FileSystemFaults::errorFor(FileSystemFaults::Call::read, path)) {
        errno = fault;
        return ContentOpen::failed;
    }
    // Looked at first, so that not even the open of a device happens.
    struct stat status;
    if (::lstat(path.constData(), &status) != 0)
        return ContentOpen::failed;
    if (!S_ISREG(status.st_mode))
        return ContentOpen::notRegular;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? ContentOpen::notRegular : ContentOpen::failed;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return ContentOpen::failed;
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return ContentOpen::notRegular;
    }
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return ContentOpen::opened;
    ::close(fd);
    errno = EIO;
    return ContentOpen::failed;
}

} // namespace tarnwick
