#include "platform/files/TreeRemoval.h"

#include "platform/files/FileSystemFaults.h"
#include "platform/files/FolderWalk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace tarnwick {
namespace {

class Removal {
public:
    explicit Removal(const TreeRemoval& hooks) : hooks_(hooks) {}

    // Deletes the entry at `path` and everything below it.
    void removeTop(const QByteArray& path)
    {
        struct stat status;
        if (::fstatat(AT_FDCWD, path.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            fail(path, errno);
            return;
        }
        if (!S_ISDIR(status.st_mode)) {
            if (mayDelete({AT_FDCWD, path.constData(), path, status}))
                erase(AT_FDCWD, path.constData(), path, 0);
            return;
        }
        stayed_.assign(2, false);
        const int error = walkFolders(
            path, [this](const WalkEntry& entry) { return visit(entry); },
            [this](const WalkEntry& folder, int error) { leave(folder, error); });
        if (error)
            fail(path, error);
        else if (!stopped_ && !stayed_[1])
            erase(AT_FDCWD, path.constData(), path, AT_REMOVEDIR);
    }

    int firstError() const { return firstError_; }

private:
    // Deletes what is not a folder; a folder is entered, and deleted when
    // it is left.
    TreeStep visit(const WalkEntry& entry)
    {
        if (stopped_)
            return TreeStep::stop;
        const int depth = entry.depth();
        struct stat status;
        bool gone = false;
        if (const int error = entry.lookNow(status)) {
            fail(entry.path(), error);
        } else if (S_ISDIR(status.st_mode)) {
            stayed_.resize(size_t(depth) + 2);
            stayed_[size_t(depth) + 1] = false;
            return TreeStep::goOn;
        } else if (mayDelete({entry.folder(), entry.name().data(), entry.path(), status})) {
            gone = erase(entry.folder(), entry.name().data(), entry.path(), 0);
        }
        if (!gone)
            stayed_[size_t(depth)] = true;
        return stopped_ ? TreeStep::stop : TreeStep::skipFolder;
    }

    // Deletes a folder the walk has emptied, through the folder holding it.
    void leave(const WalkEntry& folder, int error)
    {
        if (stopped_)
            return;
        const size_t depth = size_t(folder.depth());
        bool gone = false;
        // It stays without a word when something inside it stays (told of
        // already, or kept by the hook), or when the walk could not get the
        // folder holding it back: that one was moved, replaced or deleted
        // meanwhile, is told of next, and nothing more is done there.
        if (error)
            fail(folder.path(), error);
        else if (!stayed_[depth + 1] && folder.folder() >= 0)
            gone = erase(folder.folder(), folder.name().data(), folder.path(), AT_REMOVEDIR);
        if (!gone)
            stayed_[depth] = true;
    }

    bool mayDelete(const EntryToRemove& entry) const
    {
        return !hooks_.beforeDeleting || hooks_.beforeDeleting(entry);
    }

    // Deletes one entry through the folder holding it; false when it stays.
    bool erase(int folder, const char* name, const QByteArray& path, int flags)
    {
        int error = FileSystemFaults::errorFor(FileSystemFaults::Call::remove, path);
        if (error == 0 && ::unlinkat(folder, name, flags) != 0)
            error = errno;
        if (error == 0)
            return true;
        fail(path, error);
        return false;
    }

    void fail(const QByteArray& path, int error)
    {
        if (firstError_ == 0)
            firstError_ = error;
        if (!hooks_.failed || !hooks_.failed(path, error))
            stopped_ = true;
    }

    const TreeRemoval& hooks_;
    // Per depth: whether an entry of the folder being emptied there stays.
    std::vector<bool> stayed_;
    bool stopped_ = false;
    int firstError_ = 0;
};

} // namespace

int removeTree(const QByteArray& path, const TreeRemoval& hooks)
{
    Removal removal(hooks);
    removal.removeTop(path);
    return removal.firstError();
}

} // namespace tarnwick
