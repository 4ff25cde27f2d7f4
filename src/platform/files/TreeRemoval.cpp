#include "platform/files/TreeRemoval.h"

#include "platform/files/FileSystemFaults.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tarnwick {
namespace {

// Where one entry's removal leaves the walk.
enum class Outcome { gone, left, stopped };

class Removal {
public:
    explicit Removal(const TreeRemoval& hooks) : hooks_(hooks) {}

    // Deletes `name` in `parent` and everything below it; `path` is its
    // full path.
    Outcome remove(int parent, const char* name, QByteArray& path)
    {
        struct stat status;
        if (::fstatat(parent, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return failure(path, errno);
        const bool isFolder = S_ISDIR(status.st_mode);
        if (isFolder) {
            const Outcome inside = removeContents(parent, name, path);
            if (inside != Outcome::gone)
                return inside;
        } else if (hooks_.beforeDeleting && !hooks_.beforeDeleting({parent, name, path, status})) {
            return Outcome::left;
        }
        if (const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::remove, path))
            return failure(path, injected);
        if (::unlinkat(parent, name, isFolder ? AT_REMOVEDIR : 0) != 0)
            return failure(path, errno);
        return Outcome::gone;
    }

    int firstError() const { return firstError_; }

private:
    Outcome failure(const QByteArray& path, int error)
    {
        if (firstError_ == 0)
            firstError_ = error;
        return hooks_.failed && hooks_.failed(path, error) ? Outcome::left : Outcome::stopped;
    }

    // Deletes what the folder `name` in `parent` holds: gone when it is
    // empty now.
    Outcome removeContents(int parent, const char* name, QByteArray& path)
    {
        const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return failure(path, errno);
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            const int error = errno;
            ::close(fd);
            return failure(path, error);
        }
        // Names are read in full first: deleting while reading a folder may
        // skip entries.
        std::vector<QByteArray> names;
        Outcome outcome = Outcome::gone;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0)
                    outcome = failure(path, errno);
                break;
            }
            const QByteArrayView child(entry->d_name);
            if (child != "." && child != "..")
                names.emplace_back(child.toByteArray());
        }
        for (const QByteArray& child : names) {
            if (outcome == Outcome::stopped)
                break;
            const qsizetype mark = path.size();
            path += '/' + child;
            const Outcome removed = remove(::dirfd(dir), child.constData(), path);
            path.truncate(mark);
            if (removed != Outcome::gone)
                outcome = removed;
        }
        ::closedir(dir);
        return outcome;
    }

    const TreeRemoval& hooks_;
    int firstError_ = 0;
};

} // namespace

int removeTree(const QByteArray& path, const TreeRemoval& hooks)
{
    Removal removal(hooks);
    QByteArray walked = path;
    removal.remove(AT_FDCWD, path.constData(), walked);
    return removal.firstError();
}

} // namespace tarnwick
