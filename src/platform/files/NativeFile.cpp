#include "platform/files/NativeFile.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace tarnwick {

bool openForReading(QFile& file, const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return true;
    ::close(fd);
    errno = EIO;
    return false;
}

} // namespace tarnwick
