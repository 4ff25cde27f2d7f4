/*
 * Walks a relative path down from the chosen folder, holding one descriptor that moves on a
 * component at a time. An open that fails in the constructor is kept as its errno, and reach hands
 * that back before it touches the disk.
 */
#include "remote/transfers/ReceiveFolder.h"

#include <QList>

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace tarnwick::DirectTransfer {

namespace {

// The chosen folder itself is opened without O_NOFOLLOW, so it may be a link; the folders below it
// may not.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

} // namespace

ReceiveFolder::ReceiveFolder(const QByteArray& path)
    : path_(path), folder_(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
{
    if (!folder_.isOpen())
        error_ = errno;
}

ReceiveFolder::Reached ReceiveFolder::reach(const QByteArray& relative, bool make) const
{
    Reached reached;
    if (error_) {
        reached.error = error_;
        return reached;
    }
    const QList<QByteArray> components = relative.split('/');
    // The walk starts on a duplicate, since `at` is replaced at each step while folder_ must stay
    // open for later calls.
    FileDescriptor at(::fcntl(folder_.get(), F_DUPFD_CLOEXEC, 0));
    if (!at.isOpen()) {
        reached.error = errno;
        return reached;
    }
    // Stops before the last component: "a/b/c.mov" opens a, then b, and returns c.mov as the name
    // without checking that it exists.
    for (qsizetype index = 0; index + 1 < components.size(); ++index) {
        const QByteArray& name = components[index];
        FileDescriptor next(::openat(at.get(), name.constData(), kFolderFlags));
        if (!next.isOpen() && errno == ENOENT && make) {
            // Another may make the same folder meanwhile; the open after it
            // still refuses anything that is not a real folder.
            if (::mkdirat(at.get(), name.constData(), 0777) != 0 && errno != EEXIST) {
                reached.error = errno;
                return reached;
            }
            next = FileDescriptor(::openat(at.get(), name.constData(), kFolderFlags));
        }
        if (!next.isOpen()) {
            reached.error = errno;
            return reached;
        }
        at = std::move(next);
    }
    reached.place.folder = std::move(at);
    reached.place.name = components.last();
    return reached;
}

} // namespace tarnwick::DirectTransfer
