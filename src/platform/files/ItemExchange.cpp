/*
 * Turns one kernel rename call into a plain error number, zero meaning success.
 */
#include "platform/files/ItemExchange.h"

#include "platform/files/FileSystemFaults.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>

namespace tarnwick {

int exchangeItems(const QByteArray& a, const QByteArray& b)
{
    // An injected error returns before the disk is touched.
    if (const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::rename, a))
        return injected;
    return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0 ? 0 : errno;
}

} // namespace tarnwick
