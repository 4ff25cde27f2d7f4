/*
 * Resolves the base folders from the environment at each call, with nothing cached. Single folders
 * go through absoluteVariable(), and homeOr() adds the default below the home folder.
 */
#include "platform/store/XdgFolders.h"

#include <QDir>

namespace tarnwick::XdgFolders {
namespace {

std::optional<QString> absoluteVariable(const char* name)
{
    const QString value = qEnvironmentVariable(name);
    // An unset variable reads as an empty string, which is not absolute either, so one test covers
    // both.
    if (!QDir::isAbsolutePath(value))
        return std::nullopt;
    // Turns "/data//x/" into "/data/x".
    return QDir::cleanPath(value);
}

QString homeOr(const char* name, const QString& belowHome)
{
    return absoluteVariable(name).value_or(QDir::homePath() + belowHome);
}

} // namespace

QString dataHome() { return homeOr("XDG_DATA_HOME", QStringLiteral("/.local/share")); }
QString configHome() { return homeOr("XDG_CONFIG_HOME", QStringLiteral("/.config")); }
QString cacheHome() { return homeOr("XDG_CACHE_HOME", QStringLiteral("/.cache")); }
QString stateHome() { return homeOr("XDG_STATE_HOME", QStringLiteral("/.local/state")); }

QStringList dataDirs()
{
    QStringList dirs;
    for (const QString& dir : qEnvironmentVariable("XDG_DATA_DIRS").split(u':', Qt::SkipEmptyParts)) {
        // Relative entries drop out one by one: "/a:b:/c/" gives "/a" and "/c". The defaults step
        // in when none is left.
        if (QDir::isAbsolutePath(dir))
            dirs.append(QDir::cleanPath(dir));
    }
    if (dirs.isEmpty())
        dirs = {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")};
    return dirs;
}

std::optional<QString> runtimeDir() { return absoluteVariable("XDG_RUNTIME_DIR"); }

} // namespace tarnwick::XdgFolders
