#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace tarnwick::test {

// A large file's bytes as "<size> bytes, <hash>". The hash of a file whose
// device, inode, size and change time are as at its last hashing is taken
// from then: a file cannot be written, truncated or replaced without its
// change time moving, and a test that looks at a tree before and after
// every step would otherwise read a large file whole each time.
inline QString largeFileSummary(const QString& path, QFile& file)
{
    struct Known {
        QByteArray stamp;
        QString summary;
    };
    static std::mutex lock;
    static std::map<QString, Known> known;
    struct stat status {};
    if (::fstat(file.handle(), &status) != 0)
        return QStringLiteral("unreadable");
    const QByteArray stamp = QByteArray::number(qulonglong(status.st_dev)) + ':'
                             + QByteArray::number(qulonglong(status.st_ino)) + ':'
                             + QByteArray::number(qlonglong(status.st_size)) + ':'
                             + QByteArray::number(qlonglong(status.st_ctim.tv_sec)) + '.'
                             + QByteArray::number(qlonglong(status.st_ctim.tv_nsec));
    {
        const std::lock_guard held(lock);
        if (const auto found = known.find(path); found != known.end() && found->second.stamp == stamp)
            return found->second.summary;
    }
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    hash.addData(&file);
    const QString summary = QStringLiteral("%1 bytes, %2")
                                .arg(qlonglong(status.st_size))
                                .arg(QString::fromLatin1(hash.result().toHex()));
    const std::lock_guard held(lock);
    known[path] = {stamp, summary};
    return summary;
}

// Every entry below `root`, sorted: "path=content" for a file (its size and
// hash past 64 KiB), "path/" for a folder, "path@" for a link (not
// followed), "path|" for anything else (a pipe, a device), never opened.
// Empty for a missing folder.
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
        else if (!info.isFile()) // a pipe would wait for a writer for ever
            entries.append(relative + u'|');
        else {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            entries.append(relative + u'='
                           + (file.size() > 64 * 1024 ? largeFileSummary(info.filePath(), file)
                                                      : QString::fromUtf8(file.readAll())));
        }
    }
    entries.sort();
    return entries;
}

// What deepTree made.
struct DeepTree {
    qint64 files = 0;
    qint64 allocated = 0; // the disk blocks of its files, in bytes
};

// A chain of `levels` folders "level" below the folder `root`, each holding
// one file "file" of `bytes` bytes. Made by descriptor, so no path length
// limits it, holding two folders open at most.
inline DeepTree deepTree(const QString& root, int levels, qsizetype bytes)
{
    DeepTree made;
    const QByteArray content(bytes, 'd');
    int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < levels && folder >= 0; ++level) {
        ::mkdirat(folder, "level", 0755);
        const int inner = ::openat(folder, "level", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(folder);
        folder = inner;
        const int file = ::openat(folder, "file", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (file < 0 || ::write(file, content.constData(), size_t(content.size())) != content.size()
            || ::fsync(file) != 0) {
            ::close(file);
            break;
        }
        struct stat status {};
        ::fstat(file, &status);
        ::close(file);
        ++made.files;
        made.allocated += qint64(status.st_blocks) * 512;
    }
    if (folder >= 0)
        ::close(folder);
    return made;
}

} // namespace tarnwick::test
