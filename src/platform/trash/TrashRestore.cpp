/*
 * Deletes the info file of an item that has already left the Trash. The given place is reduced to
 * a canonical files folder whose parent must pass the trash root test, and the info file is
 * unlinked only when nothing stands at that place any more. Each check that fails returns
 * silently.
 */
#include "platform/trash/TrashRestore.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

QString canonical(const QString& path) { return pathText(canonicalPath(nativePath(path))); }

// True when `root` (a canonical path) is the home trash or a trash of this
// user on another volume.
bool isTrashRoot(const QString& root)
{
    const QString home = XdgFolders::dataHome() + QStringLiteral("/Trash");
    if (root == canonical(home))
        return true;
    const QFileInfo info(root);
    const QString uid = QString::number(::getuid());
    return info.fileName() == QStringLiteral(".Trash-") + uid
        || (info.fileName() == uid && QFileInfo(info.path()).fileName() == QStringLiteral(".Trash"));
}

} // namespace

void forgetTrashedItem(const QUrl& trashedPlace)
{
    const QFileInfo item(QDir::cleanPath(localPath(trashedPlace)));
    // Only the parent is made canonical, since the item itself is normally gone by now.
    const QString files = canonical(item.path());
    if (files.isEmpty() || QFileInfo(files).fileName() != QStringLiteral("files"))
        return;
    const QString root = QFileInfo(files).path();
    if (!isTrashRoot(root))
        return;
    // lstat, so that a link with a missing target still counts as standing there.
    struct stat status;
    if (::lstat(nativePath(files + u'/' + item.fileName()).constData(), &status) == 0)
        return;
    const QString info = root + QStringLiteral("/info/") + item.fileName() + QStringLiteral(".trashinfo");
    ::unlink(nativePath(info).constData());
}

} // namespace tarnwick
