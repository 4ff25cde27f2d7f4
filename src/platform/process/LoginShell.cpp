/*
 * Tries its sources in turn and takes the first absolute path; whether that file exists or can run
 * is not checked.
 */
#include "platform/process/LoginShell.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace tarnwick {

QString loginShell()
{
    const QString fromEnvironment = qEnvironmentVariable("SHELL");
    if (QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    // getpwuid_r, as other threads may look up accounts at the same time.
    passwd entry{};
    passwd* found = nullptr;
    // The strings in `entry` point into this buffer, so it must live until pw_shell has been
    // copied into a QString.
    std::vector<char> buffer(16384);
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_shell) {
        const QString account = QString::fromLocal8Bit(found->pw_shell);
        if (QDir::isAbsolutePath(account))
            return account;
    }
    return QStringLiteral("/bin/sh");
}

} // namespace tarnwick
