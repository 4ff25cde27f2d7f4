#include "platform/files/CopyFile.h"

#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystemFaults.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <optional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnwick {

namespace {

using Call = FileSystemFaults::Call;

// Kernel copies come in chunks that take about a tenth of a second: large
// enough that a fast disk runs at full speed, small enough that a stop
// request on a slow one is heard soon.
constexpr size_t kSmallestChunk = size_t(1) << 20;
constexpr size_t kFirstChunk = size_t(8) << 20;
constexpr size_t kLargestChunk = size_t(256) << 20;
constexpr auto kQuickChunk = std::chrono::milliseconds(50);
constexpr auto kSlowChunk = std::chrono::milliseconds(200);
constexpr size_t kBufferSize = size_t(1) << 20;


bool isDots(const char* name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isUserAttribute(const char* name)
{
    return std::string_view(name).starts_with("user.");
}

// The volume cannot do this kind of transfer between these two files; the
// next kind will.
bool transferUnsupported(int error)
{
    return error == EOPNOTSUPP || error == ENOTSUP || error == ENOTTY || error == EXDEV
        || error == EINVAL || error == ENOSYS || error == EBADF;
}

// The owner is kept only where allowed: only root may give an entry away,
// and owners unknown to this user namespace cannot be set at all.
bool ownerRefused(int error)
{
    return error == EPERM || error == EINVAL;
}

// Reads the value of one attribute, growing `value` when it does not fit.
ssize_t readAttribute(int fd, const char* name, std::vector<char>& value)
{
    for (;;) {
        const ssize_t count = ::fgetxattr(fd, name, value.data(), value.size());
        if (count >= 0 || errno != ERANGE)
            return count;
        const ssize_t needed = ::fgetxattr(fd, name, nullptr, 0);
        if (needed < 0)
            return needed;
        value.resize(size_t(needed) + 1);
    }
}

enum class Outcome { done, passedOver, stopped };

// One run of copyItem: the status function, the paths of the entry being
// copied, and what has been learnt about the volumes on the way.
class TreeCopy {
public:
    TreeCopy(const CopyStatusFunction& status, bool clone) : status_(status), clone_(clone) {}

    CopyResult run(const QByteArray& source, const QByteArray& destination)
    {
        source_ = source;
        destination_ = destination;
        const Outcome outcome =
            copyEntry(AT_FDCWD, source.constData(), AT_FDCWD, destination.constData());
        CopyResult result;
        result.createdTop = createdTop_;
        if (outcome == Outcome::stopped)
            result.error = stopError_;
        else if (outcome == Outcome::passedOver)
            result.error = lastError_;
        return result;
    }

private:
    CopyAnswer report(CopyStage stage, CopyStep step, qint64 bytes = 0)
    {
        const CopyAnswer answer = status_(CopyStatus{stage, step, source_, destination_, 0, bytes});
        if (answer == CopyAnswer::quit)
            stopError_ = ECANCELED;
        return answer;
    }

    // Announces an entry; the outcome when the status function declines it.
    std::optional<Outcome> start(CopyStep step)
    {
        switch (report(CopyStage::start, step)) {
        case CopyAnswer::quit:
            return Outcome::stopped;
        case CopyAnswer::skip:
            return Outcome::passedOver;
        case CopyAnswer::proceed:
            break;
        }
        return std::nullopt;
    }

    Outcome failed(CopyStep step, int error)
    {
        lastError_ = error;
        if (status_(CopyStatus{CopyStage::error, step, source_, destination_, error, 0})
            == CopyAnswer::quit) {
            stopError_ = error;
            return Outcome::stopped;
        }
        return Outcome::passedOver;
    }

    // The first entry made is the top one.
    void noteCreated() { createdTop_ = true; }

    Outcome copyEntry(int sourceFolder, const char* sourceName, int destinationFolder,
                      const char* destinationName)
    {
        struct stat status;
        if (::fstatat(sourceFolder, sourceName, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return failed(CopyStep::file, errno);
        if (S_ISDIR(status.st_mode))
            return copyFolder(sourceFolder, sourceName, destinationFolder, destinationName, status);

        if (const std::optional<Outcome> declined = start(CopyStep::file))
            return *declined;
        const Outcome outcome = S_ISREG(status.st_mode)
            ? copyFile(sourceFolder, sourceName, destinationFolder, destinationName, status)
            : S_ISLNK(status.st_mode)
            ? copyLink(sourceFolder, sourceName, destinationFolder, destinationName, status)
            : copySpecial(destinationFolder, destinationName, status);
        if (outcome != Outcome::done)
            return outcome;
        return report(CopyStage::finish, CopyStep::file) == CopyAnswer::quit ? Outcome::stopped
                                                                            : Outcome::done;
    }

    Outcome copyFile(int sourceFolder, const char* sourceName, int destinationFolder,
                     const char* destinationName, const struct stat& status)
    {
        const int refused = FileSystemFaults::errorFor(Call::read, source_);
        FileDescriptor in(refused ? -1
                              : ::openat(sourceFolder, sourceName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.isOpen())
            return failed(CopyStep::file, refused ? refused : errno);

        const int taken = FileSystemFaults::errorFor(Call::create, destination_);
        // Private until the data is in; the real permissions come last.
        FileDescriptor out(taken ? -1
                             : ::openat(destinationFolder, destinationName,
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.isOpen())
            return failed(CopyStep::file, taken ? taken : errno);
        noteCreated();

        if (const Outcome data = copyData(in.get(), out.get(), status); data != Outcome::done)
            return data;
        if (const Outcome attributes = copyAttributes(in.get(), out.get());
            attributes == Outcome::stopped)
            return attributes;
        if (::fchown(out.get(), status.st_uid, status.st_gid) != 0 && !ownerRefused(errno))
            return failed(CopyStep::file, errno);
        if (::fchmod(out.get(), status.st_mode & 07777) != 0)
            return failed(CopyStep::file, errno);
        const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
        if (::futimens(out.get(), times.data()) != 0)
            return failed(CopyStep::file, errno);
        if (const int error = out.close())
            return failed(CopyStep::data, error);
        return Outcome::done;
    }

    Outcome copyData(int in, int out, const struct stat& status)
    {
        qint64 copied = 0;
        const bool faulted = FileSystemFaults::installed() != nullptr;
        if (clone_ && cloneWorks_ && status.st_size > 0) {
            if (const int injected = FileSystemFaults::errorFor(Call::write, destination_))
                return failed(CopyStep::data, injected);
            if (::ioctl(out, FICLONE, in) == 0) {
                copied = status.st_size;
                if (report(CopyStage::progress, CopyStep::data, copied) == CopyAnswer::quit)
                    return Outcome::stopped;
                return finishData(copied);
            }
            if (transferUnsupported(errno))
                cloneWorks_ = false;
        }
        for (;;) {
            size_t wanted = chunk_;
            if (faulted) {
                if (const int injected = FileSystemFaults::errorFor(Call::write, destination_))
                    return failed(CopyStep::data, injected);
                wanted = size_t(std::clamp<qint64>(FileSystemFaults::transferLimitFor(destination_),
                                                   1, qint64(wanted)));
            }
            ssize_t moved;
            // Files that claim no size (such as those of /proc) may still
            // hold data that only reading finds.
            if (rangeWorks_ && status.st_size > 0) {
                const auto started = std::chrono::steady_clock::now();
                moved = ::copy_file_range(in, nullptr, out, nullptr, wanted, 0);
                if (moved == ssize_t(wanted))
                    fitChunk(std::chrono::steady_clock::now() - started);
                if (moved < 0 && transferUnsupported(errno)) {
                    rangeWorks_ = false;
                    continue;
                }
            } else {
                moved = readAndWrite(in, out, wanted);
            }
            if (moved < 0) {
                if (errno == EINTR)
                    continue;
                return failed(CopyStep::data, errno);
            }
            if (moved == 0)
                break;
            copied += moved;
            if (report(CopyStage::progress, CopyStep::data, copied) == CopyAnswer::quit)
                return Outcome::stopped;
        }
        return finishData(copied);
    }

    Outcome finishData(qint64 copied)
    {
        return report(CopyStage::finish, CopyStep::data, copied) == CopyAnswer::quit
            ? Outcome::stopped
            : Outcome::done;
    }

    void fitChunk(std::chrono::steady_clock::duration took)
    {
        if (took < kQuickChunk)
            chunk_ = std::min(chunk_ * 2, kLargestChunk);
        else if (took > kSlowChunk)
            chunk_ = std::max(chunk_ / 2, kSmallestChunk);
    }

    // Moves up to `wanted` bytes through the buffer; every byte read is
    // written, however many writes that takes. The count, 0 at the end of
    // the file, or -1 with errno set.
    ssize_t readAndWrite(int in, int out, size_t wanted)
    {
        if (!buffer_)
            buffer_ = std::make_unique<char[]>(kBufferSize);
        const ssize_t count = ::read(in, buffer_.get(), std::min(wanted, kBufferSize));
        if (count <= 0)
            return count;
        for (ssize_t written = 0; written < count;) {
            const ssize_t step = ::write(out, buffer_.get() + written, size_t(count - written));
            if (step < 0 && errno != EINTR)
                return -1;
            if (step > 0)
                written += step;
        }
        return count;
    }

    // The user-namespace attributes of `in` onto `out`. Attributes of other
    // namespaces belong to the system or its security modules.
    Outcome copyAttributes(int in, int out)
    {
        std::vector<char> names(1024);
        ssize_t listed;
        while ((listed = ::flistxattr(in, names.data(), names.size())) < 0 && errno == ERANGE) {
            const ssize_t needed = ::flistxattr(in, nullptr, 0);
            if (needed < 0)
                break;
            names.resize(size_t(needed) + 1);
        }
        if (listed < 0)
            return errno == ENOTSUP ? Outcome::done : failed(CopyStep::xattr, errno);
        std::vector<char> value;
        for (const char* name = names.data(); name < names.data() + listed;
             name += std::strlen(name) + 1) {
            if (!isUserAttribute(name))
                continue;
            if (value.empty())
                value.resize(4096);
            const ssize_t size = readAttribute(in, name, value);
            const Outcome outcome = size < 0 ? failed(CopyStep::xattr, errno)
                : ::fsetxattr(out, name, value.data(), size_t(size), 0) != 0
                ? failed(CopyStep::xattr, errno)
                : Outcome::done;
            if (outcome == Outcome::stopped)
                return outcome;
        }
        return Outcome::done;
    }

    Outcome copyLink(int sourceFolder, const char* sourceName, int destinationFolder,
                     const char* destinationName, const struct stat& status)
    {
        std::array<char, PATH_MAX + 1> target;
        const int refused = FileSystemFaults::errorFor(Call::read, source_);
        const ssize_t length =
            refused ? -1 : ::readlinkat(sourceFolder, sourceName, target.data(), PATH_MAX);
        if (length < 0)
            return failed(CopyStep::file, refused ? refused : errno);
        target[size_t(length)] = '\0';

        const int taken = FileSystemFaults::errorFor(Call::create, destination_);
        if (taken || ::symlinkat(target.data(), destinationFolder, destinationName) != 0)
            return failed(CopyStep::file, taken ? taken : errno);
        noteCreated();
        return finishEntry(destinationFolder, destinationName, status, false);
    }

    Outcome copySpecial(int destinationFolder, const char* destinationName,
                        const struct stat& status)
    {
        const int taken = FileSystemFaults::errorFor(Call::create, destination_);
        if (taken
            || ::mknodat(destinationFolder, destinationName, status.st_mode & (S_IFMT | 07777),
                         status.st_rdev)
                != 0)
            return failed(CopyStep::file, taken ? taken : errno);
        noteCreated();
        return finishEntry(destinationFolder, destinationName, status, true);
    }

    // Owner, permissions (not for a link, which has none) and times of an
    // entry made without a descriptor.
    Outcome finishEntry(int folder, const char* name, const struct stat& status, bool permissions)
    {
        if (::fchownat(folder, name, status.st_uid, status.st_gid, AT_SYMLINK_NOFOLLOW) != 0
            && !ownerRefused(errno))
            return failed(CopyStep::file, errno);
        if (permissions && ::fchmodat(folder, name, status.st_mode & 07777, 0) != 0)
            return failed(CopyStep::file, errno);
        const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
        if (::utimensat(folder, name, times.data(), AT_SYMLINK_NOFOLLOW) != 0)
            return failed(CopyStep::file, errno);
        return Outcome::done;
    }

    Outcome copyFolder(int sourceFolder, const char* sourceName, int destinationFolder,
                       const char* destinationName, const struct stat& status)
    {
        if (const std::optional<Outcome> declined = start(CopyStep::folder))
            return *declined;

        const int refused = FileSystemFaults::errorFor(Call::read, source_);
        FileDescriptor in(refused ? -1
                              : ::openat(sourceFolder, sourceName,
                                         O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.isOpen())
            return failed(CopyStep::folder, refused ? refused : errno);
        const int taken = FileSystemFaults::errorFor(Call::create, destination_);
        // Writable for now so it can be filled; its own permissions come last.
        if (taken || ::mkdirat(destinationFolder, destinationName, 0700) != 0)
            return failed(CopyStep::folder, taken ? taken : errno);
        noteCreated();
        FileDescriptor out(::openat(destinationFolder, destinationName,
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!out.isOpen())
            return failed(CopyStep::folder, errno);

        DIR* dir = ::fdopendir(in.get());
        if (!dir)
            return failed(CopyStep::folder, errno);
        in.release();
        const std::unique_ptr<DIR, int (*)(DIR*)> reading(dir, ::closedir);
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                if (errno != 0) {
                    if (const Outcome outcome = failed(CopyStep::folder, errno);
                        outcome == Outcome::stopped)
                        return outcome;
                }
                break;
            }
            if (isDots(entry->d_name))
                continue;
            const qsizetype sourceMark = source_.size();
            const qsizetype destinationMark = destination_.size();
            source_ += '/';
            source_ += entry->d_name;
            destination_ += '/';
            destination_ += entry->d_name;
            const Outcome outcome = copyEntry(::dirfd(dir), entry->d_name, out.get(), entry->d_name);
            source_.truncate(sourceMark);
            destination_.truncate(destinationMark);
            if (outcome == Outcome::stopped)
                return outcome;
        }

        if (copyAttributes(::dirfd(dir), out.get()) == Outcome::stopped)
            return Outcome::stopped;
        if (::fchown(out.get(), status.st_uid, status.st_gid) != 0 && !ownerRefused(errno)) {
            if (failed(CopyStep::folderCleanup, errno) == Outcome::stopped)
                return Outcome::stopped;
        }
        if (::fchmod(out.get(), status.st_mode & 07777) != 0) {
            if (failed(CopyStep::folderCleanup, errno) == Outcome::stopped)
                return Outcome::stopped;
        }
        const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
        if (::futimens(out.get(), times.data()) != 0) {
            if (failed(CopyStep::folderCleanup, errno) == Outcome::stopped)
                return Outcome::stopped;
        }
        return report(CopyStage::finish, CopyStep::folder) == CopyAnswer::quit ? Outcome::stopped
                                                                              : Outcome::done;
    }

    const CopyStatusFunction& status_;
    const bool clone_;
    bool cloneWorks_ = true;
    bool rangeWorks_ = true;
    size_t chunk_ = kFirstChunk;
    QByteArray source_;
    QByteArray destination_;
    std::unique_ptr<char[]> buffer_;
    bool createdTop_ = false;
    int stopError_ = 0;
    int lastError_ = 0;
};

} // namespace

CopyResult copyItem(const QByteArray& source, const QByteArray& destination, bool clone,
                    const CopyStatusFunction& status)
{
    return TreeCopy(status, clone).run(source, destination);
}

} // namespace tarnwick
