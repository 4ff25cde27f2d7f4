#pragma once

#include "platform/files/FileSystemFaults.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tarnwick::test {

// Counts the calls of one kind on one path (for reads: the open is the
// first, each block one more) and holds the one numbered `hold` until
// released, so a test can stop or close while a job is inside it. A path
// ending in "/" stands for everything below that folder.
class HeldCall : public FileSystemFaults {
public:
    HeldCall(Call call, QString path, int hold) : call_(call), path_(std::move(path)), hold_(hold) {}
    ~HeldCall() override { release(); }
    void letGo() override { release(); }

    int error(Call call, const QString& path) override
    {
        if (call != call_ || (path_.endsWith(u'/') ? !path.startsWith(path_) : path != path_))
            return 0;
        std::unique_lock lock(lock_);
        if (++calls_ == hold_) {
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        return 0;
    }
    bool entered()
    {
        const std::lock_guard guard(lock_);
        return entered_;
    }
    // Blocks the calling thread: only for jobs that need no event loop.
    bool waitEntered()
    {
        std::unique_lock lock(lock_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [this] { return entered_; });
    }
    void release()
    {
        const std::lock_guard guard(lock_);
        released_ = true;
        changed_.notify_all();
    }
    int calls()
    {
        const std::lock_guard guard(lock_);
        return calls_;
    }

private:
    Call call_;
    QString path_;
    int hold_;
    std::mutex lock_;
    std::condition_variable changed_;
    int calls_ = 0;
    bool entered_ = false;
    bool released_ = false;
};

} // namespace tarnwick::test
