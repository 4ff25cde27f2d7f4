#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick::FolderCompare {

// The copies of a synchronisation run that go to worker threads, up to
// `workers` of them, started as copies come. Each copy is handed with the
// folder it writes in: files made in one folder at the same time wait for
// each other in the kernel, so a worker takes the first copy of a folder no
// other worker is writing in, and the first of all only when there is none.
// Every copy handed runs to its end; the destructor waits for them. When
// no worker can be started, the waiting caller copies them itself. Used by
// one calling thread.
class SyncCopies {
public:
    explicit SyncCopies(int workers);
    ~SyncCopies();
    SyncCopies(const SyncCopies&) = delete;
    SyncCopies& operator=(const SyncCopies&) = delete;

    void hand(QStringView folder, std::function<void()> copy);

    // When `most` copies handed are not yet finished, waits until half of
    // them are: the caller wakes once for many copies, not for each.
    void waitForRoom(qsizetype most);

    void waitForAll();

private:
    // Copies of one folder handed one after the other: a worker looks at
    // the first of each run, not at every copy waiting.
    struct Run {
        QString folder;
        std::deque<std::function<void()>> copies;
    };

    // Waits until no more than `most` copies are not yet finished.
    void waitUntil(qsizetype most);
    std::deque<Run>::iterator takeable();
    // Runs the next copy, without the lock while it does.
    void runNext(std::unique_lock<std::mutex>& guard);
    void work();

    const qsizetype most_;
    std::mutex lock_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Run> runs_;
    qsizetype waiting_ = 0;
    std::vector<QString> busy_; // the folders being written in, one per running copy
    qsizetype unfinished_ = 0;
    qsizetype wakeAt_ = -1; // the number of unfinished copies the caller waits for
    qsizetype idle_ = 0;
    bool closing_ = false;
    std::vector<std::thread> threads_;
};

} // namespace tarnwick::FolderCompare
