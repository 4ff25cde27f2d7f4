#include "platform/files/WholeFile.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FileSystemFaults.h"

#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace tarnwick {
namespace {

int writeAll(int fd, const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    return 0;
}

// A new file beside `path` under a name nobody uses, left in `temporary`:
// the path and a random word, or with `hidden` ".tarnwick-" and the word in
// the same folder (short, whatever the length of the name). Made like any
// new file (0666 less the umask), unlike mkstemp's 0600, so a list others
// read stays readable to them.
FileDescriptor createBeside(const QByteArray& path, QByteArray& temporary, bool hidden = false)
{
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray stem = !hidden ? path : path.left(slash + 1) + ".tarnwick";
    for (;;) {
        temporary = stem + (hidden ? '-' : '.') + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        FileDescriptor fd(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.isOpen() || errno != EEXIST)
            return fd;
    }
}

// Copies the user attributes (tags, comments) of the file open at `from` to
// the file open at `to`; the others belong to the system or to security
// modules, which set their own on a new file.
int copyUserAttributes(int from, int to)
{
    std::vector<char> names(1024);
    ssize_t listed;
    while ((listed = ::flistxattr(from, names.data(), names.size())) < 0 && errno == ERANGE) {
        const ssize_t needed = ::flistxattr(from, nullptr, 0);
        if (needed < 0)
            return errno;
        names.resize(size_t(needed) + 1);
    }
    if (listed < 0)
        return errno == ENOTSUP ? 0 : errno;
    std::vector<char> value;
    for (const char* name = names.data(); name < names.data() + listed; name += std::strlen(name) + 1) {
        if (std::strncmp(name, "user.", 5) != 0)
            continue;
        const ssize_t size = ::fgetxattr(from, name, nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(size_t(size) + 1);
        const ssize_t read = ::fgetxattr(from, name, value.data(), value.size());
        if (read < 0)
            return errno;
        if (::fsetxattr(to, name, value.data(), size_t(read), 0) != 0)
            return errno;
    }
    return 0;
}

// Gives the new file open at `fd` the owner and group of the file it
// replaces, as far as the user may: root gives both; anybody else may give
// only a group they belong to. The owner goes first, as giving it away
// would forbid the group's change.
Ownership keepOwnership(int fd, const struct stat& replaced)
{
    struct stat made;
    if (::fstat(fd, &made) != 0)
        return {false, false};
    if (made.st_uid == replaced.st_uid && made.st_gid == replaced.st_gid)
        return {};
    if (::fchown(fd, replaced.st_uid, replaced.st_gid) == 0)
        return {};
    const bool groupKept = made.st_gid == replaced.st_gid || ::fchown(fd, uid_t(-1), replaced.st_gid) == 0;
    return {made.st_uid == replaced.st_uid, groupKept};
}

} // namespace

WholeFile readWholeFile(const QByteArray& path, qint64 limit)
{
    WholeFile file;
    if (const int fault = FileSystemFaults::errorFor(FileSystemFaults::Call::read, path)) {
        file.error = fault;
        return file;
    }
    // Without waiting: a pipe's open would wait for a writer.
    const FileDescriptor fd(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (!fd.isOpen() || ::fstat(fd.get(), &status) != 0) {
        file.error = errno;
        return file;
    }
    if (!S_ISREG(status.st_mode)) {
        file.error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        return file;
    }
    char buffer[16 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 || file.content.size() + count > limit) {
            file.error = count < 0 ? errno : EFBIG;
            file.content.clear();
            return file;
        }
        if (count == 0)
            return file;
        file.content.append(buffer, count);
    }
}

int replaceWholeFile(const QByteArray& path, const QByteArray& content, Ownership* ownership)
{
    return replaceFileWith(path, [&](int fd) { return writeAll(fd, content); }, ownership);
}

namespace {

// Fills the new file open at `fd` that is to replace the file at `path` and
// gives it that file's owner, group, permission bits and user attributes
// (where the user may), then flushes it; without `path`, only fills and
// flushes it.
int fillReplacement(int fd, const QByteArray& temporary, const QByteArray& path,
                    const std::function<int(int fd)>& fill, Ownership* ownership)
{
    int error = FileSystemFaults::errorFor(FileSystemFaults::Call::write, temporary);
    if (!error)
        error = fill(fd);
    if (path.isEmpty())
        return !error && ::fsync(fd) != 0 ? errno : error;
    // Without waiting: whatever is at the path now is only looked at.
    const FileDescriptor existing(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    const bool replacing = existing.isOpen() ? ::fstat(existing.get(), &status) == 0
                                             : ::stat(path.constData(), &status) == 0;
    // The mode after the owner: a change of owner clears the set-ID bits.
    const Ownership kept = !error && replacing ? keepOwnership(fd, status) : Ownership{};
    if (!error && replacing && ::fchmod(fd, status.st_mode & 07777) != 0)
        error = errno;
    if (!error && ownership)
        *ownership = kept;
    if (!error && existing.isOpen())
        error = copyUserAttributes(existing.get(), fd);
    if (!error && ::fsync(fd) != 0)
        error = errno;
    return error;
}

} // namespace

int replaceFileWith(const QByteArray& path, const std::function<int(int fd)>& fill, Ownership* ownership)
{
    QByteArray temporary;
    const FileDescriptor fd = createBeside(path, temporary);
    if (!fd.isOpen())
        return errno;
    int error = fillReplacement(fd.get(), temporary, path, fill, ownership);
    if (!error && ::rename(temporary.constData(), path.constData()) != 0)
        error = errno;
    if (error)
        ::unlink(temporary.constData());
    return error;
}

int writeHiddenFile(const QByteArray& path, const QByteArray& content, bool replacing, QByteArray& written)
{
    QByteArray temporary;
    const FileDescriptor fd = createBeside(path, temporary, true);
    if (!fd.isOpen())
        return errno;
    const int error = fillReplacement(fd.get(), temporary, replacing ? path : QByteArray(),
                                      [&](int out) { return writeAll(out, content); }, nullptr);
    if (error) {
        ::unlink(temporary.constData());
        return error;
    }
    written = temporary;
    return 0;
}

int createWholeFile(const QByteArray& path, const QByteArray& content)
{
    return createFileWith(path, [&](int fd) { return writeAll(fd, content); });
}

int createFileWith(const QByteArray& path, const std::function<int(int fd)>& fill)
{
    QByteArray temporary;
    const FileDescriptor fd = createBeside(path, temporary);
    if (!fd.isOpen())
        return errno;
    int error = FileSystemFaults::errorFor(FileSystemFaults::Call::write, temporary);
    if (!error)
        error = fill(fd.get());
    if (!error && ::fsync(fd.get()) != 0)
        error = errno;
    if (!error) {
        error = renameItem(temporary, path, true);
        // A volume that cannot rename without replacing can still make a
        // hard link, which never replaces either.
        if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
            error = ::link(temporary.constData(), path.constData()) == 0 ? 0 : errno;
            if (!error)
                ::unlink(temporary.constData());
        }
    }
    if (error)
        ::unlink(temporary.constData());
    return error;
}

} // namespace tarnwick
