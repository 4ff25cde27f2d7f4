#include "platform/trash/Trash.h"

#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/store/XdgFolders.h"
#include "platform/text/Localization.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnwick {
namespace {

// The sizes cache: a line per trashed folder.
constexpr qint64 kMostSizesBytes = 64 * 1024 * 1024;

// `name` is path text; the sentence shows it as text.
[[noreturn]] void fail(const QString& name, int errorNumber)
{
    throw TrashError(localized("“%1” couldn't be moved to the Trash (%2).")
                         .arg(displayText(nativePath(name)), qt_error_string(errorNumber)),
                     errorNumber);
}

std::optional<dev_t> deviceOf(const QString& path)
{
    struct stat status;
    if (::stat(nativePath(path).constData(), &status) != 0)
        return std::nullopt;
    return status.st_dev;
}

// Creates the trash folder and its two parts unless they are there. A trash
// must be a real folder of the user's: a link or someone else's folder could
// hand the user's files to another account.
bool ensureTrash(const QString& root)
{
    ::mkdir(nativePath(root).constData(), 0700);
    struct stat status;
    if (::lstat(nativePath(root).constData(), &status) != 0)
        return false;
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) {
        errno = EPERM;
        return false;
    }
    for (const char* part : {"/files", "/info"}) {
        const QByteArray path = nativePath(root + QLatin1StringView(part));
        if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

// The top folder of the volume that holds `folder` (a canonical path).
QString volumeTop(const QString& folder, dev_t device)
{
    QString top = folder;
    while (top != u'/') {
        const QString up = QFileInfo(top).path();
        if (deviceOf(up) != device)
            break;
        top = up;
    }
    return top;
}

struct TrashPlace {
    QString root;
    QString volume; // empty for the home trash, whose info files hold absolute paths
};

// Sets errno and returns nothing when the item's volume offers no trash.
std::optional<TrashPlace> trashFor(const QString& parent, dev_t device)
{
    const QString dataHome = XdgFolders::dataHome();
    QDir().mkpath(dataHome);
    if (deviceOf(dataHome) == device) {
        const QString home = dataHome + QStringLiteral("/Trash");
        if (!ensureTrash(home))
            return std::nullopt;
        return TrashPlace{home, {}};
    }

    const QString top = volumeTop(parent, device);
    const QDir topDir(top);
    const QString uid = QString::number(::getuid());
    struct stat shared;
    const QString sharedPath = topDir.filePath(QStringLiteral(".Trash"));
    if (::lstat(nativePath(sharedPath).constData(), &shared) == 0 && S_ISDIR(shared.st_mode)
        && (shared.st_mode & S_ISVTX)) {
        const QString mine = sharedPath + u'/' + uid;
        if (ensureTrash(mine))
            return TrashPlace{mine, top};
    }
    const QString own = topDir.filePath(QStringLiteral(".Trash-") + uid);
    if (!ensureTrash(own))
        return std::nullopt;
    return TrashPlace{own, top};
}

const QLatin1StringView kInfoSuffix(".trashinfo");

// "name", then "name 2", "name 3", ... with the number before the extension,
// cut short where the info file's name ("<name>.trashinfo") would pass the
// file system's limit on a name; the info file keeps the original path.
// The stem gives way, or the whole name when the extension is most of it.
QString nameInTrash(const QString& name, int number)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype budget = NAME_MAX - kInfoSuffix.size();
    const QString numberText = number == 1 ? QString() : u' ' + QString::number(number);
    qsizetype cut = dot > 0 ? dot : name.size();
    if (nativePath(name.mid(cut)).size() > budget / 2)
        cut = name.size();
    QString stem = name.left(cut);
    const QString tail = numberText + name.mid(cut);
    while (!stem.isEmpty() && nativePath(stem + tail).size() > budget)
        stem.chop(stem.size() > 1 && stem.back().isLowSurrogate() ? 2 : 1);
    return stem + tail;
}

// The disk space a folder and everything in it takes, counted in blocks as
// `du -B1` counts it.
qint64 diskUsage(const QByteArray& folder)
{
    qint64 total = entryStatus(folder).value_or(EntryStatus{}).allocatedSize;
    walkTree(folder, [&total](const TreeEntry& entry) {
        total += entryStatus(entry.path).value_or(EntryStatus{}).allocatedSize;
        return true;
    });
    return total;
}

// Records a trashed folder in the trash's size cache, "directorysizes": one
// line "<size> <info file's mtime> <percent-encoded name>" per folder. The
// lines other programs wrote stay; one for the same name is stale and goes.
// The file is replaced whole by a rename, so no reader sees half of it. A
// failure only leaves the cache behind, which readers recompute.
void recordFolderSize(const QString& root, const QString& trashedName, const QByteArray& infoPath)
{
    struct stat info;
    if (::stat(infoPath.constData(), &info) != 0)
        return;
    const QByteArray encodedName = nativePath(trashedName).toPercentEncoding();
    const QByteArray cachePath = nativePath(root + QStringLiteral("/directorysizes"));
    QByteArray lines;
    for (const QByteArray& line : readWholeFile(cachePath, kMostSizesBytes).content.split('\n')) {
        if (!line.isEmpty() && line.split(' ').value(2) != encodedName)
            lines += line + '\n';
    }
    lines += QByteArray::number(diskUsage(nativePath(root + QStringLiteral("/files/") + trashedName))) + ' '
        + QByteArray::number(qint64(info.st_mtime)) + ' ' + encodedName + '\n';
    replaceWholeFile(cachePath, lines);
}

QByteArray trashInfo(const QString& originalPath)
{
    // The path's bytes, so a name that is not UTF-8 is restored as it was.
    return "[Trash Info]\nPath=" + nativePath(originalPath).toPercentEncoding("/")
        + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toUtf8()
        + '\n';
}

bool writeAll(int descriptor, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QUrl trashItemReturningURL(const QUrl& url)
{
    const QFileInfo given(QDir::cleanPath(localPath(url)));
    const QString name = given.fileName();
    if (name.isEmpty())
        fail(url.fileName(), EINVAL);

    struct stat item;
    if (::lstat(nativePath(given.absoluteFilePath()).constData(), &item) != 0)
        fail(name, errno);
    const QString parent = pathText(canonicalPath(nativePath(given.absolutePath())));
    if (parent.isEmpty())
        fail(name, errno);
    const QString originalPath = QDir(parent).filePath(name);

    errno = 0;
    const std::optional<TrashPlace> trash = trashFor(parent, item.st_dev);
    if (!trash)
        fail(name, errno ? errno : EXDEV);

    const QString originalForInfo =
        trash->volume.isEmpty() ? originalPath : QDir(trash->volume).relativeFilePath(originalPath);
    const QByteArray info = trashInfo(originalForInfo);
    // The info file is created first and exclusively: it reserves the name, so
    // two programs trashing items of the same name never collide.
    for (int number = 1;; ++number) {
        const QString trashedName = nameInTrash(name, number);
        const QString target = trash->root + QStringLiteral("/files/") + trashedName;
        struct stat existing;
        if (::lstat(nativePath(target).constData(), &existing) == 0)
            continue;
        const QByteArray infoPath =
            nativePath(trash->root + QStringLiteral("/info/") + trashedName + kInfoSuffix);
        const int descriptor = ::open(infoPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (descriptor < 0 && errno == EEXIST)
            continue;
        if (descriptor < 0)
            fail(name, errno);
        const bool written = writeAll(descriptor, info);
        const int writeError = errno;
        ::close(descriptor);
        if (!written) {
            ::unlink(infoPath.constData());
            fail(name, writeError);
        }
        const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::rename, nativePath(originalPath));
        if (injected != 0
            || ::rename(nativePath(originalPath).constData(), nativePath(target).constData()) != 0) {
            const int renameError = injected != 0 ? injected : errno;
            ::unlink(infoPath.constData());
            fail(name, renameError);
        }
        if (S_ISDIR(item.st_mode))
            recordFolderSize(trash->root, trashedName, infoPath);
        return fileURL(target);
    }
}

} // namespace tarnwick
