#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tarnwick::test {

// Every entry below `root`, sorted: "path=content" for a file, "path/" for a
// folder, "path@" for a link (not followed). Empty for a missing folder.
inline QStringList tree(const QString& root)
{
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString relative = info.filePath().mid(root.size() + 1);
        if (info.isSymLink())
            entries.append(relative + u'@');
        else if (info.isDir())
            entries.append(relative + u'/');
        else {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            entries.append(relative + u'=' + QString::fromUtf8(file.readAll()));
        }
    }
    entries.sort();
    return entries;
}

} // namespace tarnwick::test
