/*
 * Decides whether a file may be started from its name, its status and the folder that holds it.
 * mayStart() takes the status once, refuses when there is none, and then judges by kind(): a
 * desktop entry passes by its place or else by its mode and owner, an AppImage by its mode alone.
 */
#include "platform/desktop/TrustedLauncher.h"

#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick::TrustedLauncher {
namespace {

std::optional<struct stat> status(const QString& path)
{
    struct stat result {};
    if (::stat(nativePath(path).constData(), &result) != 0)
        return std::nullopt;
    return result;
}

// One execute bit of the three is enough: 0744 passes, 0644 does not.
bool isExecutableFile(const struct stat& result) { return S_ISREG(result.st_mode) && (result.st_mode & 0111) != 0; }

// The folder holding `path` with its links resolved, so a link to the
// applications folder, or an applications folder reached through one,
// counts, while the entry's own name stays as it is.
QString resolvedFolder(const QString& path)
{
    const QString folder = QFileInfo(QDir::cleanPath(path)).absolutePath();
    // Empty when the folder does not exist, which the caller takes as lying outside.
    return QFileInfo(folder).canonicalFilePath();
}

bool liesInApplicationsFolder(const QString& path)
{
    const QString folder = resolvedFolder(path);
    if (folder.isEmpty())
        return false;
    QStringList bases{XdgFolders::dataHome()};
    bases.append(XdgFolders::dataDirs());
    for (const QString& base : bases) {
        const QString applications = QFileInfo(base + QStringLiteral("/applications")).canonicalFilePath();
        // The added slash keeps neighbours out: /usr/share/applications-old begins with
        // /usr/share/applications but is not inside it.
        if (!applications.isEmpty() && (folder == applications || folder.startsWith(applications + u'/')))
            return true;
    }
    return false;
}

} // namespace

Kind kind(const QString& path)
{
    const QString name = path.section(u'/', -1).toLower();
    if (name.endsWith(QStringLiteral(".desktop")))
        return Kind::desktopEntry;
    if (name.endsWith(QStringLiteral(".appimage")))
        return Kind::appImage;
    return Kind::other;
}

bool mayStart(const QString& path)
{
    const std::optional<struct stat> found = status(path);
    if (!found)
        return false;
    switch (kind(path)) {
    case Kind::desktopEntry:
        if (!S_ISREG(found->st_mode))
            return false;
        // Inside an applications folder the execute bit does not matter; elsewhere the mode and
        // the owner must both fit.
        return liesInApplicationsFolder(path) || (isExecutableFile(*found) && found->st_uid == ::geteuid());
    case Kind::appImage:
        return isExecutableFile(*found);
    case Kind::other:
        return false;
    }
    return false;
}

} // namespace tarnwick::TrustedLauncher
