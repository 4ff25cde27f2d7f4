/*
 * Runs a blocking export on the calling thread while a second thread polls it, then turns the
 * session's last status into an outcome. The watcher lives only for the scope around
 * exportToEnd(), so its thread is joined before the outcome is decided and no longer touches the
 * session or the callbacks. Cancellation is asked about before the start, during the run and once
 * after it, and that last answer outweighs a completed status.
 */
#include "media/convert/ExportRunner.h"

#include "core/jobs/CancelFlag.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace tarnwick::MediaConvert {

namespace {

using Status = MediaExportSession::Status;

constexpr std::chrono::milliseconds kWatchInterval{200};

// Polls the session beside the export, from the moment it is made until it
// is destroyed, which wakes it at once.
class Watcher {
public:
    Watcher(MediaExportSession& session, const std::function<void(double)>& progress,
            const std::function<bool()>& isCancelled)
        : thread_([this, &session, &progress, &isCancelled] { watch(session, progress, isCancelled); })
    {
    }

    ~Watcher()
    {
        {
            // Set under the lock, so the change cannot fall between the watcher's test of ended_
            // and its going to sleep, where the wake would be lost.
            const std::lock_guard hold(lock_);
            ended_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    void watch(MediaExportSession& session, const std::function<void(double)>& progress,
               const std::function<bool()>& isCancelled)
    {
        std::unique_lock hold(lock_);
        while (!ended_) {
            // The callbacks and session calls run unlocked: a slow one does not keep the
            // destructor from setting ended_, only from finishing its join.
            hold.unlock();
            if (progress)
                progress(session.progress());
            if (isCancelled()) {
                const Status status = session.status();
                // A session that is no longer running is left alone. After a cancel the thread
                // returns, so one watcher cancels at most once.
                if (status == Status::waiting || status == Status::exporting) {
                    session.cancelExport();
                    return;
                }
            }
            hold.lock();
            wake_.wait_for(hold, kWatchInterval, [this] { return ended_; });
        }
    }

    std::mutex lock_;
    std::condition_variable wake_;
    bool ended_ = false;
    std::thread thread_;  // last, so it starts once the rest is made
};

} // namespace

ExportOutcome runExport(MediaExportSession& session, const std::function<void(double)>& progress,
                        const std::function<bool()>& isCancelled)
{
    if (isCancelled())
        return ExportOutcome::cancelled();
    {
        const Watcher watcher(session, progress, isCancelled);
        session.exportToEnd();
    }
    // Asked once and kept, so both tests below go by the same answer.
    const bool cancelled = isCancelled();
    if (session.status() == Status::completed && !cancelled)
        return ExportOutcome::finished();
    session.discardOutput();
    if (cancelled || session.status() == Status::cancelled)
        return ExportOutcome::cancelled();
    return ExportOutcome::failed(session.error().value_or(u"export failed"_s));
}

ExportOutcome runExport(MediaExportSession& session, const std::function<void(double)>& progress,
                        const CancelFlag& task)
{
    return runExport(session, progress, [&task] { return task.isCancelled(); });
}

qint64 estimatedOutputLength(const MediaExportSession& session) { return session.estimatedOutputLength(); }

} // namespace tarnwick::MediaConvert
