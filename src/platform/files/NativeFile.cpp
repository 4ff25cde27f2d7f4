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
    // Looked at first, through a final link, so that not even the open of a
    // device happens; the descriptor decides again once it is open.
    struct stat status;
    if (::stat(path.constData(), &status) != 0)
        return ContentOpen::failed;
    if (!S_ISREG(status.st_mode))
        return ContentOpen::notRegular;
    if (openForReading(file, path))
        return ContentOpen::opened;
    return errno == EINVAL ? ContentOpen::notRegular : ContentOpen::failed;
}

std::optional<QByteArrayView> mappedContent(QFile& file, QByteArray& copy)
{
    const qint64 size = file.size();
    if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr)
        return QByteArrayView(reinterpret_cast<const char*>(mapped), size);
    // A file system that cannot map gets read instead.
    copy = file.readAll();
    if (copy.size() != size)
        return std::nullopt;
    return QByteArrayView(copy);
}

} // namespace tarnwick
