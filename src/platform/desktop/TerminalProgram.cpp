/*
 * Chooses the terminal program: an absolute path is returned as it stands, while a bare name has
 * to be found as an executable.
 */
#include "platform/desktop/TerminalProgram.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnwick::TerminalProgram {

QString find()
{
    const QString chosen = qEnvironmentVariable("TERMINAL").trimmed();
    const QString name = chosen.isEmpty() ? QStringLiteral("x-terminal-emulator") : chosen;
    if (QDir::isAbsolutePath(name))
        return name;
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty())
        return found;
    // The second look covers a search path that lacks these folders.
    return QStandardPaths::findExecutable(
        name, {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin"),
               QDir::homePath() + QStringLiteral("/.local/bin")});
}

} // namespace tarnwick::TerminalProgram
