/*
 * Builds the ordered tool folder list and extends that same list into the PATH string, so both
 * keep one precedence.
 */
#include "platform/process/ToolFolders.h"

#include "platform/store/AppFolders.h"

#include <QDir>

namespace tarnwick::ToolFolders {

QStringList searchFolders()
{
    const QStringList candidates{
        AppFolders::toolsPath(),
        QDir::homePath() + QStringLiteral("/.local/bin"),
        QStringLiteral("/usr/local/bin"),
        QStringLiteral("/usr/bin"),
    };
    QStringList folders;
    for (const QString& folder : candidates) {
        // With a home of "/", the joined "//.local/bin" is cleaned to "/.local/bin".
        if (QDir::isAbsolutePath(folder))
            folders.append(QDir::cleanPath(folder));
    }
    return folders;
}

QString searchPath()
{
    QStringList folders = searchFolders();
    // These come last, so a same-named program in a search folder wins.
    folders << QStringLiteral("/bin") << QStringLiteral("/usr/sbin") << QStringLiteral("/sbin");
    return folders.join(u':');
}

} // namespace tarnwick::ToolFolders
