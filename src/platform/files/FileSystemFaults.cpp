/*
 * Keeps the one fault object in force and passes the static `...For` questions on to it, answering
 * with neutral defaults when there is none. Each question holds a `CallInForce`, which counts
 * itself under `callsMutex`; an object that goes is first withdrawn, then waits for that count to
 * reach zero. For this reason a fault object must not be destroyed from inside one of its own
 * calls, which would wait for itself.
 */
#include "platform/files/FileSystemFaults.h"

#include "platform/files/NativePath.h"

#include <atomic>
#include <cassert>
#include <condition_variable>
#include <mutex>

namespace tarnwick {

namespace {

std::atomic<FileSystemFaults*> current{nullptr};

// The calls under way inside a fault object, which its going waits for.
std::mutex callsMutex;
std::condition_variable callsEnded;
// Read and changed only under `callsMutex`.
int callsUnderWay = 0;

// The fault object in force for the length of one call: it cannot go while
// the call runs.
class CallInForce {
public:
    CallInForce()
    {
        // Without a fault object the calls pay only this load.
        if (!current.load(std::memory_order_acquire))
            return;
        const std::lock_guard lock(callsMutex);
        // Loaded again under the lock, since the object may have been withdrawn after the first
        // look. Pointer and count are taken together, so a withdrawal comes either before both or
        // after both.
        faults_ = current.load(std::memory_order_relaxed);
        if (faults_)
            ++callsUnderWay;
    }
    ~CallInForce()
    {
        if (!faults_)
            return;
        const std::lock_guard lock(callsMutex);
        if (--callsUnderWay == 0)
            callsEnded.notify_all();
    }
    // A copy would lower the count a second time for a single raise.
    CallInForce(const CallInForce&) = delete;
    CallInForce& operator=(const CallInForce&) = delete;

    FileSystemFaults* faults() const { return faults_; }

private:
    FileSystemFaults* faults_ = nullptr;
};

// Takes `faults` out of force if it is; whether it was.
bool withdraw(FileSystemFaults* faults)
{
    const std::lock_guard lock(callsMutex);
    if (current.load(std::memory_order_relaxed) != faults)
        return false;
    current.store(nullptr, std::memory_order_release);
    return true;
}

// Call it after `withdraw`: new calls then find no object, so the count can only fall unless
// another object is installed.
void waitForCallsUnderWay()
{
    std::unique_lock lock(callsMutex);
    callsEnded.wait(lock, [] { return callsUnderWay == 0; });
}

} // namespace

FileSystemFaults::FileSystemFaults()
{
    const std::lock_guard lock(callsMutex);
    [[maybe_unused]] FileSystemFaults* before = current.exchange(this, std::memory_order_release);
    assert(before == nullptr && "one fault object at a time");
}

FileSystemFaults::~FileSystemFaults()
{
    // Serves objects that end without `delete`, such as local ones. After the operator below,
    // `withdraw` answers false and nothing is waited for.
    if (withdraw(this))
        waitForCallsUnderWay();
}

void* FileSystemFaults::operator new(std::size_t size)
{
    return ::operator new(size);
}

// Being a destroying delete, it runs before any destructor, so calls still under way finish on a
// whole object, derived parts included. `letGo` comes between withdrawing and waiting, the moment
// for a derived object to release calls it is holding up.
void FileSystemFaults::operator delete(FileSystemFaults* faults, std::destroying_delete_t)
{
    if (withdraw(faults)) {
        faults->letGo();
        waitForCallsUnderWay();
    }
    // Finds the start of the complete object, which is what must be freed; it has to be taken
    // while the object is still alive.
    void* memory = dynamic_cast<void*>(faults);
    faults->~FileSystemFaults();
    ::operator delete(memory);
}

void FileSystemFaults::operator delete(void* memory)
{
    ::operator delete(memory);
}

int FileSystemFaults::error(Call, const QString&)
{
    return 0;
}

qint64 FileSystemFaults::transferLimit(const QString&)
{
    return kNoTransferLimit;
}

void FileSystemFaults::adjust(const QString&, EntryStatus&) {}

std::optional<bool> FileSystemFaults::foldsCase(const QString&)
{
    return std::nullopt;
}

void FileSystemFaults::letGo() {}

bool FileSystemFaults::installed()
{
    return current.load(std::memory_order_acquire) != nullptr;
}

int FileSystemFaults::errorFor(Call call, const QByteArray& path)
{
    // Lives until the answer is computed, which keeps the object from going meanwhile. The path is
    // converted to text only when there is an object to ask.
    const CallInForce inForce;
    return inForce.faults() ? inForce.faults()->error(call, pathText(path)) : 0;
}

void FileSystemFaults::adjustFor(const QByteArray& path, EntryStatus& status)
{
    const CallInForce inForce;
    if (inForce.faults())
        inForce.faults()->adjust(pathText(path), status);
}

qint64 FileSystemFaults::transferLimitFor(const QByteArray& path)
{
    const CallInForce inForce;
    return inForce.faults() ? inForce.faults()->transferLimit(pathText(path)) : kNoTransferLimit;
}

std::optional<bool> FileSystemFaults::foldsCaseFor(const QByteArray& path)
{
    const CallInForce inForce;
    return inForce.faults() ? inForce.faults()->foldsCase(pathText(path)) : std::nullopt;
}

} // namespace tarnwick
