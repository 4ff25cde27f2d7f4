/*
 * Builds the program's per-user paths by adding its folder name to the XDG base folders; those
 * passed through ensured() are also created, on every call.
 */
#include "platform/store/AppFolders.h"

#include "platform/store/XdgFolders.h"

#include <QDir>

namespace tarnwick::AppFolders {
namespace {

const QString kFolderName = QStringLiteral("Tarnwick");

QString ensured(const QString& path)
{
    // Missing parents are made too, and an existing folder counts as success.
    QDir().mkpath(path);
    return path;
}

} // namespace

QString applicationDataPath() { return XdgFolders::dataHome() + u'/' + kFolderName; }

QString toolsPath() { return applicationDataPath() + QStringLiteral("/bin"); }

QString applicationData() { return ensured(applicationDataPath()); }
QString caches() { return ensured(XdgFolders::cacheHome() + u'/' + kFolderName); }
QString configuration() { return ensured(XdgFolders::configHome() + u'/' + kFolderName); }
QString logs() { return ensured(XdgFolders::stateHome() + u'/' + kFolderName + QStringLiteral("/Logs")); }

// Creates the folder, not the file.
QString dataFile(const QString& name) { return applicationData() + u'/' + name; }

} // namespace tarnwick::AppFolders
