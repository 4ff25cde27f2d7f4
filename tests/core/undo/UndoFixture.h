#pragma once

#include "platform/trash/Trash.h"
#include "support/RealRefusals.h"
#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace tarnwick::test {

// A temporary tree and a temporary home whose Trash the undo fills and
// empties.
class UndoTest : public TempHomeTest {
protected:
    static bool exists(const QString& path)
    {
        struct stat status;
        return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Moves the item to the Trash; its place there.
    static QString trash(const QString& path)
    {
        return trashItemReturningURL(QUrl::fromLocalFile(path)).toLocalFile();
    }

    QString homeTrash() const { return home.path() + QStringLiteral("/.local/share/Trash"); }

    // The info file the Trash keeps beside a trashed item.
    static QString infoFile(const QString& trashed)
    {
        const QFileInfo item(trashed);
        return QFileInfo(item.path()).path() + QStringLiteral("/info/") + item.fileName()
            + QStringLiteral(".trashinfo");
    }

    // A folder on another volume than `temp` (/dev/shm), or none.
    std::unique_ptr<QTemporaryDir> otherVolume() const { return folderOnAnotherVolume(temp.path()); }
};

} // namespace tarnwick::test
