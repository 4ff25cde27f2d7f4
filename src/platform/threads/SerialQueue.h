#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>

namespace tarnwick {

// A named serial queue: one thread of its own runs the work handed to it,
// one piece after another, so what runs there never interleaves. `run`
// blocks its caller until the work is done and hands back its result (or
// rethrows what it threw). Callers are worker threads: the main thread's
// handlers must not wait on it. Work that already runs on the queue must
// not call `run` again: it would wait for itself, so that aborts at once.
class SerialQueue {
public:
    explicit SerialQueue(QString name);
    // Runs what was queued, then ends the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& name() const { return name_; }
    // Whether the calling code runs on this queue.
    bool isCurrent() const;

    template <typename Work>
    auto run(Work&& work) -> std::invoke_result_t<Work&>
    {
        using Result = std::invoke_result_t<Work&>;
        refuseReentry();
        std::packaged_task<Result()> task(std::ref(work));
        std::future<Result> done = task.get_future();
        enqueue([&task] { task(); });
        return done.get();
    }

    // Queues the work and returns at once; it runs after everything queued
    // before it and before everything queued after it. It must not throw.
    void post(std::function<void()> work) { enqueue(std::move(work)); }

private:
    void enqueue(std::function<void()> work);
    void refuseReentry() const;
    void serve();

    const QString name_;
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace tarnwick
