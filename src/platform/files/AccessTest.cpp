/*
 * Asks the installed faults first, then the kernel; without AT_EACCESS, faccessat would judge by
 * the real ids instead.
 */
#include "platform/files/AccessTest.h"

#include "platform/files/FileSystemFaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tarnwick {

int accessError(const QByteArray& path, int mode)
{
    if (const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::access, path))
        return injected;
    return ::faccessat(AT_FDCWD, path.constData(), mode, AT_EACCESS) == 0 ? 0 : errno;
}

} // namespace tarnwick
