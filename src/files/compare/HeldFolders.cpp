#include "files/compare/HeldFolders.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace tarnwick::FolderCompare {
namespace {

// Folders held beyond those a caller still holds: a run's copies come a
// folder at a time, so a few suffice.
constexpr qsizetype kHeld = 16;

constexpr int kOpenFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

QByteArray parentOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.first(slash);
}

} // namespace

bool HeldFolder::inPlace() const
{
    for (const HeldFolder* folder = this; folder->above_; folder = folder->above_.get()) {
        struct stat status;
        if (::fstatat(folder->above_->descriptor(), folder->name_.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISDIR(status.st_mode) || status.st_dev != folder->device_ || status.st_ino != folder->inode_)
            return false;
    }
    return true;
}

HeldFolders::Reached HeldFolders::reach(QByteArrayView rootView, QByteArrayView pathView, bool make)
{
    // Copies come a folder at a time: most ask for the folder the last one did.
    if (last_ && last_->path() == pathView)
        return {last_, 0, {}};
    const QByteArray root = rootView.toByteArray();
    const QByteArray path = pathView.toByteArray();
    if (const auto known = held_.constFind(path); known != held_.cend()) {
        last_ = *known;
        return {last_, 0, {}};
    }
    if (path != root && !path.startsWith(root.endsWith('/') ? root : root + '/'))
        return {nullptr, EINVAL, {}};
    // From the nearest folder on the way that is held and in place (the
    // root always is), else from the root opened anew.
    QByteArrayList below;
    std::shared_ptr<const HeldFolder> above;
    for (QByteArray at = path;; at = parentOf(at)) {
        const auto known = held_.constFind(at);
        if (known != held_.cend() && (*known)->inPlace()) {
            above = *known;
            break;
        }
        below.prepend(at);
        if (at == root)
            break;
    }
    if (held_.size() > kHeld)
        forget();
    Reached reached;
    for (const QByteArray& folder : std::as_const(below)) {
        std::shared_ptr<const HeldFolder> opened = open(above, folder, reached.error);
        if (!opened && reached.error == ENOENT && make && above) {
            const QByteArray name = folder.sliced(folder.lastIndexOf('/') + 1);
            if (::mkdirat(above->descriptor(), name.constData(), 0777) == 0)
                reached.made.append(folder);
            else if (errno != EEXIST)
                return {nullptr, errno, reached.made};
            opened = open(above, folder, reached.error);
        }
        if (!opened)
            return {nullptr, reached.error, reached.made};
        held_.insert(folder, opened);
        above = std::move(opened);
    }
    last_ = above;
    reached.folder = std::move(above);
    reached.error = 0;
    return reached;
}

std::shared_ptr<const HeldFolder> HeldFolders::open(const std::shared_ptr<const HeldFolder>& above,
                                                    const QByteArray& path, int& error)
{
    auto folder = std::make_shared<HeldFolder>();
    folder->path_ = path;
    if (above) {
        folder->name_ = path.sliced(path.lastIndexOf('/') + 1);
        folder->above_ = above;
        folder->folder_ = FileDescriptor(::openat(above->descriptor(), folder->name_.constData(),
                                                  kOpenFlags | O_NOFOLLOW));
    } else {
        folder->folder_ = FileDescriptor(::open(path.constData(), kOpenFlags));
    }
    struct stat status;
    if (!folder->folder_.isOpen() || ::fstat(folder->descriptor(), &status) != 0) {
        error = errno;
        // A link asked to be a folder answers ENOTDIR, as a file does.
        if (above && error == ENOTDIR
            && ::fstatat(above->descriptor(), folder->name_.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(status.st_mode))
            error = ELOOP;
        return nullptr;
    }
    folder->device_ = status.st_dev;
    folder->inode_ = status.st_ino;
    return folder;
}

} // namespace tarnwick::FolderCompare
