#include "platform/store/AppFolders.h"

#include <QDir>
#include <QStandardPaths>

namespace tarnwick::AppFolders {
namespace {

const QString kFolderName = QStringLiteral("Tarnwick");

QString ensured(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

QString inside(QStandardPaths::StandardLocation base)
{
    return ensured(QStandardPaths::writableLocation(base) + u'/' + kFolderName);
}

// Qt 6.4 has no standard location for XDG_STATE_HOME yet.
QString stateHome()
{
    const QString fromEnvironment = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(fromEnvironment))
        return fromEnvironment;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

} // namespace

QString applicationData() { return inside(QStandardPaths::GenericDataLocation); }
QString caches() { return inside(QStandardPaths::GenericCacheLocation); }
QString configuration() { return inside(QStandardPaths::GenericConfigLocation); }
QString logs() { return ensured(stateHome() + u'/' + kFolderName + QStringLiteral("/Logs")); }

QString dataFile(const QString& name) { return applicationData() + u'/' + name; }

} // namespace tarnwick::AppFolders
