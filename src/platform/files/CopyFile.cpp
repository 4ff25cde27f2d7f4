#include "platform/files/CopyFile.h"

#include "platform/files/EntryIdentity.h"
#include "platform/files/FileDescriptor.h"
#include "platform/files/FileSystemFaults.h"

#include <QScopeGuard>

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>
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

// Where the steps of copying one file are told: straight to the status
// function on the calling thread, or into the list of a file a worker
// copies, told to the status function later, in the order of the walk.
class StepReports {
public:
    virtual CopyAnswer tell(const CopyStatus& status) = 0;

protected:
    ~StepReports() = default;
};

// A worker's list of one file's steps. It cannot wait for the status
// function's answer, so it goes on as "proceed" would: the file's copy ends
// at a failed step and goes on after a failed attribute. When the status
// function later answers "quit", the whole copy stops there.
class RecordedSteps final : public StepReports {
public:
    struct Step {
        CopyStage stage;
        CopyStep step;
        int error;
        qint64 bytes;
    };

    CopyAnswer tell(const CopyStatus& status) override
    {
        steps.push_back({status.stage, status.step, status.error, status.bytes});
        return CopyAnswer::proceed;
    }

    std::vector<Step> steps;
};

// The entry being copied: its folder and name on each side, and its paths
// for the reports and the faults.
struct EntryPlace {
    int sourceFolder;
    const char* sourceName;
    int destinationFolder;
    const char* destinationName;
    const QByteArray& source;
    const QByteArray& destination;
};

// The volumes this thread found unable to share blocks at all. A clone
// refused with EOPNOTSUPP was asked of two files on one volume (another
// pair answers EXDEV), so the answer holds for every file of the source's
// volume; a caller copying thousands of small files one copyItem at a
// time asks once, not once per file.
class ClonelessVolumes {
public:
    static bool has(dev_t device) { return std::find(known().begin(), known().end(), device) != known().end(); }

    static void add(dev_t device)
    {
        std::vector<dev_t>& volumes = known();
        if (std::find(volumes.begin(), volumes.end(), device) != volumes.end())
            return;
        if (volumes.size() == kRemembered)
            volumes.erase(volumes.begin());
        volumes.push_back(device);
    }

private:
    static constexpr size_t kRemembered = 8;

    static std::vector<dev_t>& known()
    {
        thread_local std::vector<dev_t> volumes;
        return volumes;
    }
};

// Copies one regular file: what one thread has learnt about the volumes on
// the way (whether they clone, whether copy_file_range works, how large a
// chunk takes a tenth of a second) and its buffer.
class FileTransfer {
public:
    explicit FileTransfer(bool clone) : clone_(clone) {}

    bool clones() const { return clone_; }

    // Copies the file at `place`, whose status is `status`, to a new file;
    // `created` is set once that exists.
    Outcome copyFile(const EntryPlace& place, const struct stat& status, StepReports& reports,
                     bool& created)
    {
        const Teller teller{reports, place};
        const int refused = FileSystemFaults::errorFor(Call::read, place.source);
        FileDescriptor in(refused ? -1
                              : ::openat(place.sourceFolder, place.sourceName,
                                         O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (!in.isOpen())
            return teller.failed(CopyStep::file, refused ? refused : errno);

        const int taken = FileSystemFaults::errorFor(Call::create, place.destination);
        // Private until the data is in; the real permissions come last.
        FileDescriptor out(taken ? -1
                             : ::openat(place.destinationFolder, place.destinationName,
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!out.isOpen())
            return teller.failed(CopyStep::file, taken ? taken : errno);
        created = true;

        if (const Outcome data = copyData(in.get(), out.get(), status, teller); data != Outcome::done)
            return data;
        if (const Outcome attributes = copyAttributes(in.get(), out.get(), teller);
            attributes == Outcome::stopped)
            return attributes;
        if (::fchown(out.get(), status.st_uid, status.st_gid) != 0 && !ownerRefused(errno))
            return teller.failed(CopyStep::file, errno);
        if (::fchmod(out.get(), status.st_mode & 07777) != 0)
            return teller.failed(CopyStep::file, errno);
        const std::array<timespec, 2> times{status.st_atim, status.st_mtim};
        if (::futimens(out.get(), times.data()) != 0)
            return teller.failed(CopyStep::file, errno);
        if (const int error = out.close())
            return teller.failed(CopyStep::data, error);
        return Outcome::done;
    }

    // The user-namespace attributes of `in` onto `out`. Attributes of other
    // namespaces belong to the system or its security modules.
    static Outcome copyAttributes(int in, int out, StepReports& reports, const EntryPlace& place)
    {
        return copyAttributes(in, out, Teller{reports, place});
    }

private:
    // Tells the steps of one entry.
    struct Teller {
        StepReports& reports;
        const EntryPlace& place;

        Outcome report(CopyStage stage, CopyStep step, qint64 bytes) const
        {
            return reports.tell(CopyStatus{stage, step, place.source, place.destination, 0, bytes})
                    == CopyAnswer::quit
                ? Outcome::stopped
                : Outcome::done;
        }

        Outcome failed(CopyStep step, int error) const
        {
            return reports.tell(CopyStatus{CopyStage::error, step, place.source, place.destination,
                                           error, 0})
                    == CopyAnswer::quit
                ? Outcome::stopped
                : Outcome::passedOver;
        }
    };

    Outcome copyData(int in, int out, const struct stat& status, const Teller& teller)
    {
        qint64 copied = 0;
        const bool faulted = FileSystemFaults::installed();
        if (clone_ && cloneWorks_ && status.st_size > 0 && !ClonelessVolumes::has(status.st_dev)) {
            if (const int injected = FileSystemFaults::errorFor(Call::write, teller.place.destination))
                return teller.failed(CopyStep::data, injected);
            if (::ioctl(out, FICLONE, in) == 0) {
                copied = status.st_size;
                if (teller.report(CopyStage::progress, CopyStep::data, copied) == Outcome::stopped)
                    return Outcome::stopped;
                return teller.report(CopyStage::finish, CopyStep::data, copied);
            }
            const int refused = errno;
            if (refused == EOPNOTSUPP)
                ClonelessVolumes::add(status.st_dev);
            if (transferUnsupported(refused))
                cloneWorks_ = false;
        }
        for (;;) {
            size_t wanted = chunk_;
            if (faulted) {
                if (const int injected =
                        FileSystemFaults::errorFor(Call::write, teller.place.destination))
                    return teller.failed(CopyStep::data, injected);
                wanted = size_t(std::clamp<qint64>(
                    FileSystemFaults::transferLimitFor(teller.place.destination), 1, qint64(wanted)));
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
                return teller.failed(CopyStep::data, errno);
            }
            if (moved == 0)
                break;
            copied += moved;
            if (teller.report(CopyStage::progress, CopyStep::data, copied) == Outcome::stopped)
                return Outcome::stopped;
        }
        return teller.report(CopyStage::finish, CopyStep::data, copied);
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

    static Outcome copyAttributes(int in, int out, const Teller& teller)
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
            return errno == ENOTSUP ? Outcome::done : teller.failed(CopyStep::xattr, errno);
        std::vector<char> value;
        for (const char* name = names.data(); name < names.data() + listed;
             name += std::strlen(name) + 1) {
            if (!isUserAttribute(name))
                continue;
            if (value.empty())
                value.resize(4096);
            const ssize_t size = readAttribute(in, name, value);
            const Outcome outcome = size < 0 ? teller.failed(CopyStep::xattr, errno)
                : ::fsetxattr(out, name, value.data(), size_t(size), 0) != 0
                ? teller.failed(CopyStep::xattr, errno)
                : Outcome::done;
            if (outcome == Outcome::stopped)
                return outcome;
        }
        return Outcome::done;
    }

    const bool clone_;
    bool cloneWorks_ = true;
    bool rangeWorks_ = true;
    size_t chunk_ = kFirstChunk;
    std::unique_ptr<char[]> buffer_;
};

// A folder being copied, open on both sides, with its status and paths. The
// small files a worker copies out of it hold it open until they are done.
struct OpenFolder {
    explicit OpenFolder(std::atomic<int>& open) : open_(open) { ++open_; }
    ~OpenFolder() { --open_; }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    std::unique_ptr<DIR, int (*)(DIR*)> reading{nullptr, ::closedir};
    FileDescriptor out;
    struct stat status;
    QByteArray source;
    QByteArray destination;
    // Workers copying a file of it now (under the pool's lock).
    mutable int busy = 0;

    int sourceFd() const { return ::dirfd(reading.get()); }

private:
    std::atomic<int>& open_;
};

// A small file handed to a worker, and what copying it told.
struct FileJob {
    qint64 order = 0; // its place in the walk
    std::shared_ptr<const OpenFolder> folder;
    QByteArray name;
    QByteArray source;
    QByteArray destination;
    struct stat status;
    // The worker's, until `finished` is set under the pool's lock.
    RecordedSteps told;
    Outcome outcome = Outcome::done;
    bool skipped = false;
    bool finished = false;

    // A step of the file itself failed, which usually stops the copy.
    bool failed() const
    {
        return std::any_of(told.steps.begin(), told.steps.end(), [](const RecordedSteps::Step& step) {
            return step.stage == CopyStage::error && step.step != CopyStep::xattr;
        });
    }
};

// The workers of one copy: up to `most` threads, started as the files come,
// each with its own FileTransfer and descriptors. A file waits in the queue
// until a worker takes it. When a file fails, the workers begin no file
// after it in the walk until the status function has heard of the failure
// (cleared); once halted, they pass over every file not yet begun. Either
// way they stop at their next file boundary.
//
// Files made in one folder at the same time wait for each other in the
// kernel, so a worker takes the first file of a folder no other worker is
// writing in, and the first file of all only when there is none.
class FilePool {
public:
    FilePool(int most, bool clone) : most_(most), clone_(clone) {}
    FilePool(const FilePool&) = delete;
    FilePool& operator=(const FilePool&) = delete;

    ~FilePool()
    {
        {
            const std::lock_guard guard(lock_);
            halted_ = true;
            closing_ = true;
        }
        queued_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    void hand(std::shared_ptr<FileJob> job)
    {
        {
            const std::lock_guard guard(lock_);
            if (runs_.empty() || runs_.back().front()->folder != job->folder)
                runs_.emplace_back();
            runs_.back().push_back(std::move(job));
            ++waiting_;
            if (waiting_ > idle_ && qsizetype(threads_.size()) < most_) {
                try {
                    threads_.emplace_back([this] { work(); });
                } catch (const std::system_error&) {
                    // Out of threads: those there are, or the caller while
                    // it waits, copy the files.
                }
            }
        }
        queued_.notify_one();
    }

    bool isFinished(const FileJob& job)
    {
        const std::lock_guard guard(lock_);
        return job.finished;
    }

    // Waits until the file is done; copies files itself, with `transfer`,
    // when no worker could be started.
    void waitFor(const FileJob& job, FileTransfer& transfer)
    {
        std::unique_lock guard(lock_);
        while (!job.finished) {
            if (threads_.empty() && takeable() != runs_.end())
                copyNext(guard, transfer);
            else
                finished_.wait(guard);
        }
    }

    void halt()
    {
        {
            const std::lock_guard guard(lock_);
            halted_ = true;
        }
        queued_.notify_all();
    }

    // The status function heard of the failure of the file at `order` and
    // the copy goes on.
    void cleared(qint64 order)
    {
        {
            const std::lock_guard guard(lock_);
            failing_.erase(order);
        }
        queued_.notify_all();
    }

private:
    // Files of one folder next to each other in the queue.
    using Run = std::deque<std::shared_ptr<FileJob>>;

    // The first file of each run that may begin now; none when none may.
    std::deque<Run>::iterator takeable()
    {
        if (halted_)
            return runs_.begin();
        const qint64 limit = failing_.empty() ? std::numeric_limits<qint64>::max() : *failing_.begin();
        const auto allowed = [limit](const Run& files) { return files.front()->order < limit; };
        const auto spare = std::find_if(runs_.begin(), runs_.end(), [&](const Run& files) {
            return allowed(files) && files.front()->folder->busy == 0;
        });
        return spare != runs_.end() ? spare : std::find_if(runs_.begin(), runs_.end(), allowed);
    }

    std::shared_ptr<FileJob> take()
    {
        const auto run = takeable();
        std::shared_ptr<FileJob> job = std::move(run->front());
        run->pop_front();
        if (run->empty())
            runs_.erase(run);
        --waiting_;
        return job;
    }

    void work()
    {
        FileTransfer transfer(clone_);
        std::unique_lock guard(lock_);
        for (;;) {
            ++idle_;
            queued_.wait(guard, [this] { return runs_.empty() ? closing_ : takeable() != runs_.end(); });
            --idle_;
            if (runs_.empty())
                return;
            copyNext(guard, transfer);
        }
    }

    // Copies the next file that may begin, without the lock while it does.
    void copyNext(std::unique_lock<std::mutex>& guard, FileTransfer& transfer)
    {
        {
            const std::shared_ptr<FileJob> job = take();
            ++job->folder->busy;
            const bool skip = halted_;
            guard.unlock();
            if (!skip) {
                const EntryPlace place{job->folder->sourceFd(), job->name.constData(),
                                       job->folder->out.get(), job->name.constData(),
                                       job->source, job->destination};
                bool created = false;
                job->outcome = transfer.copyFile(place, job->status, job->told, created);
            }
            guard.lock();
            --job->folder->busy;
            if (!skip && job->failed())
                failing_.insert(job->order);
            job->skipped = skip;
            job->finished = true;
        }
        finished_.notify_all();
    }

    const qsizetype most_;
    const bool clone_;
    std::mutex lock_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Run> runs_;
    std::set<qint64> failing_;
    qsizetype waiting_ = 0;
    qsizetype idle_ = 0;
    bool halted_ = false;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

// One run of copyItem: the status function, the paths of the entry being
// copied, what the calling thread has learnt about the volumes on the way,
// and the small files the workers have in hand. The calling thread walks
// the tree, creates the folders, copies everything but small files itself
// and tells the status function every step, in the order of the walk: a
// small file's steps once its worker is done, a folder's last steps once
// every file before them is.
class TreeCopy final : private StepReports {
public:
    TreeCopy(const CopyStatusFunction& status, bool clone, const CopyWorkers& workers)
        : status_(status), transfer_(clone), workers_(workers),
          inHand_(std::max(1, workers.count) * kFilesPerWorker)
    {
    }

    CopyResult run(const CopyEnd& source, const CopyEnd& destination)
    {
        source_ = source.path;
        destination_ = destination.path;
        Outcome outcome = copyEntry(source.folder, source.name.constData(), destination.folder,
                                    destination.name.constData(), nullptr);
        if (outcome != Outcome::stopped && !tellAll())
            outcome = Outcome::stopped;
        letGo();
        CopyResult result;
        result.createdTop = createdTop_;
        if (outcome == Outcome::stopped)
            result.error = stopError_;
        else if (outcome == Outcome::passedOver)
            result.error = lastError_;
        return result;
    }

private:
    // Files in hand per worker: enough that the workers find files of
    // several folders (see FilePool) and none waits for the next file while
    // the calling thread tells the steps of the last ones.
    static constexpr int kFilesPerWorker = 160;
    // Folders held open for files in hand, beyond those the walk is in: two
    // descriptors each.
    static constexpr int kOpenFolders = 16;

    // What waits to be told, in the order of the walk: a small file's steps,
    // or the last steps of a folder (`folderEnd`).
    struct Pending {
        std::shared_ptr<FileJob> file;
        std::shared_ptr<OpenFolder> folderEnd;
    };

    CopyAnswer tell(const CopyStatus& status) override
    {
        if (status.stage == CopyStage::error)
            lastError_ = status.error;
        const CopyAnswer answer = status_(status);
        if (answer == CopyAnswer::quit) {
            stopError_ = status.stage == CopyStage::error ? status.error : ECANCELED;
            stopped_ = true;
        }
        return answer;
    }

    CopyAnswer report(CopyStage stage, CopyStep step, qint64 bytes = 0)
    {
        return tell(CopyStatus{stage, step, source_, destination_, 0, bytes});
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

    // A step of the entry in hand failed. The steps of the files before it
    // are told first, so that the status function hears of failures in the
    // order of the walk.
    Outcome failed(CopyStep step, int error)
    {
        if (!tellAll())
            return Outcome::stopped;
        return tell(CopyStatus{CopyStage::error, step, source_, destination_, error, 0})
                == CopyAnswer::quit
            ? Outcome::stopped
            : Outcome::passedOver;
    }

    EntryPlace place(int sourceFolder, const char* sourceName, int destinationFolder,
                     const char* destinationName) const
    {
        return {sourceFolder, sourceName, destinationFolder, destinationName, source_, destination_};
    }

    Outcome copyEntry(int sourceFolder, const char* sourceName, int destinationFolder,
                      const char* destinationName, const std::shared_ptr<OpenFolder>& parent)
    {
        struct stat status;
        if (::fstatat(sourceFolder, sourceName, &status, AT_SYMLINK_NOFOLLOW) != 0)
            return failed(CopyStep::file, errno);
        if (S_ISDIR(status.st_mode))
            return copyFolder(sourceFolder, sourceName, destinationFolder, destinationName, status);

        if (const std::optional<Outcome> declined = start(CopyStep::file))
            return *declined;
        if (S_ISREG(status.st_mode) && parent && workers_.count > 1
            && status.st_size < workers_.smallFile)
            return hand(parent, sourceName, status);
        Outcome outcome;
        if (S_ISREG(status.st_mode)) {
            // A large file's progress must not mix with that of the files
            // before it.
            if (!tellAll())
                return Outcome::stopped;
            bool created = false;
            outcome = transfer_.copyFile(
                place(sourceFolder, sourceName, destinationFolder, destinationName), status, *this,
                created);
            createdTop_ = createdTop_ || created;
        } else if (S_ISLNK(status.st_mode)) {
            outcome = copyLink(sourceFolder, sourceName, destinationFolder, destinationName, status);
        } else {
            outcome = copySpecial(destinationFolder, destinationName, status);
        }
        if (outcome != Outcome::done)
            return outcome;
        return report(CopyStage::finish, CopyStep::file) == CopyAnswer::quit ? Outcome::stopped
                                                                            : Outcome::done;
    }

    // Gives the small file `name` of `parent` to the workers, telling the
    // steps of the files before it that are done, and waiting for the first
    // of them when too many are in hand.
    Outcome hand(const std::shared_ptr<OpenFolder>& parent, const char* name,
                 const struct stat& status)
    {
        if (!pool_)
            pool_ = std::make_unique<FilePool>(workers_.count, transfer_.clones());
        auto job = std::make_shared<FileJob>();
        job->order = handed_++;
        job->folder = parent;
        job->name = name;
        job->source = source_;
        job->destination = destination_;
        job->status = status;
        pending_.push_back({job, nullptr});
        pool_->hand(std::move(job));
        while (!pending_.empty()) {
            // Folders the walk is in stay open anyway; those the workers
            // hold open are counted.
            const bool full =
                qsizetype(pending_.size()) > inHand_ || openFolders_ - walkDepth_ > kOpenFolders;
            const std::shared_ptr<FileJob>& first = pending_.front().file;
            if (!full && first && !pool_->isFinished(*first))
                break;
            if (!tellFirst())
                return Outcome::stopped;
        }
        return Outcome::done;
    }

    // Tells what waits, in order; false when the status function stopped
    // the copy.
    bool tellAll()
    {
        while (!pending_.empty()) {
            if (!tellFirst())
                return false;
        }
        return !stopped_;
    }

    // Tells the first thing that waits, once it is done.
    bool tellFirst()
    {
        const Pending first = std::move(pending_.front());
        pending_.pop_front();
        if (first.folderEnd)
            return finishFolder(*first.folderEnd) != Outcome::stopped;
        FileJob& job = *first.file;
        pool_->waitFor(job, transfer_);
        for (const RecordedSteps::Step& step : job.told.steps) {
            if (tell(CopyStatus{step.stage, step.step, job.source, job.destination, step.error,
                                step.bytes})
                == CopyAnswer::quit)
                return false;
        }
        if (job.failed())
            pool_->cleared(job.order);
        if (job.outcome != Outcome::done)
            return true;
        return tell(CopyStatus{CopyStage::finish, CopyStep::file, job.source, job.destination, 0, 0})
            != CopyAnswer::quit;
    }

    // Ends the workers' part: once stopped, they begin no more files, and
    // every file begun is waited for, so nothing is written after the copy
    // returns.
    void letGo()
    {
        if (!pool_)
            return;
        pool_->halt();
        for (const Pending& waiting : pending_) {
            if (waiting.file)
                pool_->waitFor(*waiting.file, transfer_);
        }
        pending_.clear();
        pool_.reset();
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
        createdTop_ = true;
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
        createdTop_ = true;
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
        // A folder copied into a place inside itself meets its own copy on
        // the way down: copying that too would nest the folder in itself
        // again at every level until the descriptors run out.
        if (made_ && *made_ == EntryIdentity{status.st_dev, status.st_ino})
            return failed(CopyStep::folder, EINVAL);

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
        createdTop_ = true;
        auto folder = std::make_shared<OpenFolder>(openFolders_);
        folder->out = FileDescriptor(::openat(destinationFolder, destinationName,
                                              O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder->out.isOpen())
            return failed(CopyStep::folder, errno);
        struct stat made;
        if (!made_ && ::fstat(folder->out.get(), &made) == 0)
            made_ = EntryIdentity{made.st_dev, made.st_ino};
        folder->status = status;
        folder->source = source_;
        folder->destination = destination_;

        DIR* dir = ::fdopendir(in.get());
        if (!dir)
            return failed(CopyStep::folder, errno);
        in.release();
        folder->reading.reset(dir);
        ++walkDepth_;
        const auto leaving = qScopeGuard([this] { --walkDepth_; });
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
            const Outcome outcome =
                copyEntry(::dirfd(dir), entry->d_name, folder->out.get(), entry->d_name, folder);
            source_.truncate(sourceMark);
            destination_.truncate(destinationMark);
            if (outcome == Outcome::stopped || stopped_)
                return Outcome::stopped;
        }
        // Its permissions and times come after its last file, which may
        // still be with a worker.
        if (!pending_.empty()) {
            pending_.push_back({nullptr, std::move(folder)});
            return Outcome::done;
        }
        return finishFolder(*folder);
    }

    // Gives a folder whose entries are all copied its attributes, owner,
    // permissions and times.
    Outcome finishFolder(const OpenFolder& folder)
    {
        const EntryPlace at{folder.sourceFd(), "", folder.out.get(), "", folder.source,
                            folder.destination};
        if (FileTransfer::copyAttributes(folder.sourceFd(), folder.out.get(), *this, at)
            == Outcome::stopped)
            return Outcome::stopped;
        const auto cleanupFailed = [&](int error) {
            return tell(CopyStatus{CopyStage::error, CopyStep::folderCleanup, folder.source,
                                   folder.destination, error, 0})
                == CopyAnswer::quit;
        };
        if (::fchown(folder.out.get(), folder.status.st_uid, folder.status.st_gid) != 0
            && !ownerRefused(errno) && cleanupFailed(errno))
            return Outcome::stopped;
        if (::fchmod(folder.out.get(), folder.status.st_mode & 07777) != 0 && cleanupFailed(errno))
            return Outcome::stopped;
        const std::array<timespec, 2> times{folder.status.st_atim, folder.status.st_mtim};
        if (::futimens(folder.out.get(), times.data()) != 0 && cleanupFailed(errno))
            return Outcome::stopped;
        return tell(CopyStatus{CopyStage::finish, CopyStep::folder, folder.source,
                               folder.destination, 0, 0})
                == CopyAnswer::quit
            ? Outcome::stopped
            : Outcome::done;
    }

    const CopyStatusFunction& status_;
    FileTransfer transfer_;
    const CopyWorkers workers_;
    const qsizetype inHand_;
    QByteArray source_;
    QByteArray destination_;
    std::atomic<int> openFolders_ = 0;
    int walkDepth_ = 0;
    std::unique_ptr<FilePool> pool_;
    std::deque<Pending> pending_;
    qint64 handed_ = 0;
    bool createdTop_ = false;
    // The first folder this copy made: the top of the copy.
    std::optional<EntryIdentity> made_;
    bool stopped_ = false;
    int stopError_ = 0;
    int lastError_ = 0;
};

} // namespace

CopyResult copyItem(const QByteArray& source, const QByteArray& destination, bool clone,
                    const CopyStatusFunction& status, const CopyWorkers& workers)
{
    return copyItem(CopyEnd{AT_FDCWD, source, source}, CopyEnd{AT_FDCWD, destination, destination}, clone,
                    status, workers);
}

CopyResult copyItem(const CopyEnd& source, const CopyEnd& destination, bool clone,
                    const CopyStatusFunction& status, const CopyWorkers& workers)
{
    return TreeCopy(status, clone, workers).run(source, destination);
}

} // namespace tarnwick
