/*
 * Names, fills, refreshes and prunes the entries of an on-disk cache. An entry's key comes from
 * the source file's path, size and modification time, so a changed file gets a new key and its old
 * entry is simply no longer asked for. New entries are built in a staging folder beside the
 * finished ones and renamed into place, which keeps half-made content from appearing under an
 * entry's name.
 */
#include "media/scene/SceneCache.h"

#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/store/XdgFolders.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace tarnwick::SceneConverter {
namespace {

// The modification time as the shortest decimal that reads back as the
// same double, with a fraction always.
QByteArray secondsText(double seconds)
{
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, seconds, std::chars_format::fixed).ptr;
    QByteArray text(digits, end - digits);
    // A whole number of seconds such as 1700000000 becomes "1700000000.0".
    if (!text.contains('.'))
        text += ".0";
    return text;
}

// The access time alone may lag, as a file system can be mounted not to update it; touchEntry
// moves the modification time instead.
double latestUse(const struct statx& status)
{
    const auto seconds = [](const statx_timestamp& time) { return double(time.tv_sec) + time.tv_nsec / 1e9; };
    return std::max(seconds(status.stx_atime), seconds(status.stx_mtime));
}

} // namespace

QString cacheRoot()
{
    return XdgFolders::cacheHome() + u"/io.local.moorcrest/ScenePreviews"_s;
}

// The key is the first 12 bytes of the hash, as 24 hex digits. When the file's status cannot be
// read, the hashed text is the path followed by "|0|0.0".
QString cacheKey(const QUrl& file)
{
    const QByteArray path = nativePath(file);
    qint64 size = 0;
    double modified = 0;
    struct stat status {};
    if (::stat(path.constData(), &status) == 0) {
        size = status.st_size;
        modified = double(status.st_mtim.tv_sec) + status.st_mtim.tv_nsec / 1e9;
    }
    const QByteArray text = path + '|' + QByteArray::number(size) + '|' + secondsText(modified);
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).left(12).toHex());
}

void pruneCache(double olderThan)
{
    const QByteArray root = nativePath(cacheRoot());
    const int folder = ::open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    // On success the listing owns the descriptor and closedir closes it; only on failure must it
    // be closed here.
    DIR* listing = ::fdopendir(folder);
    if (!listing) {
        ::close(folder);
        return;
    }
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000;
    // Collected first and removed after the listing is closed, so the folder does not change while
    // it is being read.
    QList<QByteArray> old;
    while (const dirent* entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (name == "." || name == "..")
            continue;
        struct statx status {};
        const bool read = ::statx(folder, entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_ATIME | STATX_MTIME,
                                  &status) == 0;
        if (read && !S_ISDIR(status.stx_mode))
            continue;
        if (!read && entry->d_type != DT_DIR)
            continue;
        // Ages are in seconds: with a limit of 86400, a folder last used 90000 seconds ago goes.
        // One whose times cannot be read counts as old.
        if (!read || now - latestUse(status) > olderThan)
            old.append(root + '/' + name);
    }
    ::closedir(listing);
    for (const QByteArray& path : old)
        removeTree(path);
}

void touchEntry(const QString& folder)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    ::utimensat(AT_FDCWD, nativePath(folder).constData(), times, AT_SYMLINK_NOFOLLOW);
}

Staging::Staging(const QString& name) : name_(name)
{
    makeFolders(nativePath(cacheRoot()));
    // mkdtemp writes the chosen name over the six X, so it needs a buffer of its own. Being inside
    // the cache root keeps the later renames within one folder.
    QByteArray pattern = nativePath(cacheRoot() + u'/' + name + u".part-XXXXXX"_s);
    if (::mkdtemp(pattern.data()))
        path_ = pathText(pattern);
    else
        error_ = errno;
}

Staging::~Staging()
{
    if (!placed_ && !path_.isEmpty())
        removeTree(nativePath(path_));
}

int Staging::place()
{
    if (path_.isEmpty())
        return ENOENT;
    const QByteArray from = nativePath(path_);
    const QByteArray to = nativePath(cacheRoot() + u'/' + name_);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        placed_ = true;
        return 0;
    }
    if (errno != EEXIST)
        return errno;
    // The older entry trades places with the new one and goes with the
    // staging folder's name, so the entry is never missing in between.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) != 0)
        return errno;
    // placed_ stays false on purpose: after the exchange the staging path holds the older entry,
    // which the destructor then removes.
    return 0;
}

// Moves one file out of the staging folder to become the entry itself; the folder and whatever
// else it holds go with the destructor.
int Staging::placeFile(const QString& name)
{
    if (path_.isEmpty())
        return ENOENT;
    // A file's rename replaces the older one in one step.
    if (::rename(nativePath(file(name)).constData(), nativePath(cacheRoot() + u'/' + name_).constData()) != 0)
        return errno;
    return 0;
}

} // namespace tarnwick::SceneConverter
