#include "platform/files/FolderWalk.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystemFaults.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool isDots(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool outOfDescriptors(int error)
{
    return error == EMFILE || error == ENFILE;
}

} // namespace

const EntryStatus* WalkEntry::status() const
{
    if (!looked_) {
        looked_ = true;
        status_ = entryStatusAt(folder_, name_.data(), path_);
    }
    return status_ ? &*status_ : nullptr;
}

int WalkEntry::lookNow(struct stat& found) const
{
    if (::fstatat(folder_, name_.data(), &found, AT_SYMLINK_NOFOLLOW) != 0) {
        type_ = DT_UNKNOWN;
        return errno;
    }
    type_ = IFTODT(found.st_mode);
    return 0;
}

unsigned char WalkEntry::type() const
{
    if (type_ == DT_UNKNOWN) {
        if (const EntryStatus* found = status()) {
            type_ = found->type == EntryStatus::Type::folder ? DT_DIR
                : found->type == EntryStatus::Type::file     ? DT_REG
                : found->type == EntryStatus::Type::link     ? DT_LNK
                                                             : DT_UNKNOWN;
        }
    }
    return type_;
}

bool WalkEntry::isFolder() const
{
    return type() == DT_DIR;
}

bool WalkEntry::isRegularFile() const
{
    return type() == DT_REG;
}

// The state of one walk. Levels [firstHeld_, top] hold their folder open,
// the ones below have let theirs go.
class FolderWalker {
public:
    FolderWalker(const QByteArray& root, const WalkVisit& visit, const WalkLeave& leave, int mostOpen)
        : root_(root), path_(root), visit_(visit), leave_(leave), mostOpen_(std::max(mostOpen, 1))
    {
    }

    int run()
    {
        Level root;
        root.fd = FileDescriptor(::open(root_.constData(), kFolderFlags));
        if (!root.fd.isOpen())
            return errno;
        if (const int error = read(root))
            return error;
        root.pathLength = path_.size();
        levels_.push_back(std::move(root));
        while (!levels_.empty()) {
            Level& top = levels_.back();
            if (stopping_ || top.next == top.entries.size()) {
                leaveTop();
                continue;
            }
            const auto [start, type] = top.entries[top.next++];
            const char* name = top.names.constData() + start;
            path_ += '/';
            path_ += name;
            const WalkEntry entry(top.fd.get(), QByteArrayView(name), path_, int(levels_.size()), type);
            const TreeStep step = visit_(entry);
            if (step == TreeStep::goOn && entry.isFolder())
                enter(name);
            else
                path_.truncate(levels_.back().pathLength);
            stopping_ = step == TreeStep::stop;
        }
        return 0;
    }

private:
    struct Level {
        FileDescriptor fd;
        QByteArray names; // each ended by a zero byte
        std::vector<std::pair<qsizetype, unsigned char>> entries; // start in `names`, DT_* type
        size_t next = 0;
        dev_t device = 0;
        ino_t inode = 0;
        qsizetype pathLength = 0; // of the folder's own path
        int error = 0;
    };

    // The folder's identity and its entries, from its start; `path_` is its
    // path. A fault object may refuse the listing as the disk would.
    int read(Level& level) const
    {
        if (const int injected = FileSystemFaults::errorFor(FileSystemFaults::Call::list, path_))
            return injected;
        struct stat status;
        if (::fstat(level.fd.get(), &status) != 0)
            return errno;
        level.device = status.st_dev;
        level.inode = status.st_ino;
        alignas(dirent64) char buffer[32 * 1024];
        for (;;) {
            const ssize_t count = ::getdents64(level.fd.get(), buffer, sizeof buffer);
            if (count < 0 && errno == EINTR)
                continue;
            if (count < 0)
                return errno;
            if (count == 0)
                return 0;
            for (ssize_t offset = 0; offset < count;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + offset);
                offset += entry->d_reclen;
                if (isDots(entry->d_name))
                    continue;
                level.entries.emplace_back(level.names.size(), entry->d_type);
                level.names.append(entry->d_name, qsizetype(std::strlen(entry->d_name)) + 1);
            }
        }
    }

    static bool isSame(int fd, const Level& level)
    {
        struct stat status;
        return ::fstat(fd, &status) == 0 && status.st_dev == level.device && status.st_ino == level.inode;
    }

    // Lets the shallowest held folder go, never the deepest.
    bool shedOne()
    {
        if (firstHeld_ + 1 >= levels_.size())
            return false;
        levels_[firstHeld_++].fd.close();
        return true;
    }

    // Opens a folder, letting held folders go while descriptors run out.
    int openFolder(int at, const char* name)
    {
        for (;;) {
            const int fd = ::openat(at, name, kFolderFlags);
            if (fd >= 0 || !outOfDescriptors(errno) || !shedOne())
                return fd;
        }
    }

    // Enters the folder `name` of the deepest level; `path_` is its path.
    void enter(const char* name)
    {
        const int depth = int(levels_.size());
        Level child;
        child.fd = FileDescriptor(openFolder(levels_.back().fd.get(), name));
        const int error = child.fd.isOpen() ? read(child) : errno;
        if (error) {
            if (leave_)
                leave_(WalkEntry(levels_.back().fd.get(), QByteArrayView(name), path_, depth, DT_DIR), error);
            path_.truncate(levels_.back().pathLength);
            return;
        }
        child.pathLength = path_.size();
        levels_.push_back(std::move(child));
        while (levels_.size() - firstHeld_ > size_t(mostOpen_))
            shedOne();
    }

    // Leaves the deepest level and gets the one below it back first, so the
    // folder is left with the descriptor of the folder holding it.
    void leaveTop()
    {
        Level done = std::move(levels_.back());
        levels_.pop_back();
        if (levels_.empty())
            return;
        Level& holder = levels_.back();
        const char* name = holder.names.constData() + holder.entries[holder.next - 1].first;
        if (!holder.fd.isOpen() && !stopping_)
            reopen(levels_.size() - 1, done.fd.get());
        firstHeld_ = std::min(firstHeld_, levels_.size() - 1);
        if (leave_)
            leave_(WalkEntry(holder.fd.get(), QByteArrayView(name), path_, int(levels_.size()), DT_DIR), done.error);
        path_.truncate(holder.pathLength);
    }

    // Opens the level `index` again: through the ".." of the folder the walk
    // comes back from, else by name from the root, and only when it is the
    // same folder as before. `path_` still holds every name on the way.
    void reopen(size_t index, int below)
    {
        Level& level = levels_[index];
        FileDescriptor fd(::openat(below, "..", kFolderFlags));
        if (fd.isOpen() && isSame(fd.get(), level)) {
            level.fd = std::move(fd);
            firstHeld_ = index;
            return;
        }
        fd = FileDescriptor(::open(root_.constData(), kFolderFlags));
        for (size_t step = 0; fd.isOpen() && isSame(fd.get(), levels_[step]); ++step) {
            if (step == index) {
                level.fd = std::move(fd);
                firstHeld_ = index;
                return;
            }
            const qsizetype start = levels_[step].pathLength + 1;
            const QByteArray name = path_.sliced(start, levels_[step + 1].pathLength - start);
            fd = FileDescriptor(::openat(fd.get(), name.constData(), kFolderFlags));
        }
        // Moved or gone while the walk was below it: what is left of it
        // cannot be reached.
        level.error = fd.isOpen() ? ESTALE : errno;
        level.next = level.entries.size();
    }

    const QByteArray& root_;
    QByteArray path_;
    const WalkVisit& visit_;
    const WalkLeave& leave_;
    const int mostOpen_;
    std::vector<Level> levels_;
    size_t firstHeld_ = 0;
    bool stopping_ = false;
};

int walkFolders(const QByteArray& root, const WalkVisit& visit, const WalkLeave& leave, int mostOpen)
{
    return FolderWalker(root, visit, leave, mostOpen).run();
}

} // namespace tarnwick
