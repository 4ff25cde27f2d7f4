/*
 * Moves the work of a movie writer onto one serial queue. Callers post samples and session marks,
 * and each job finds the writer as the job before left it. What callers may read meanwhile, the
 * status, counters and failure reason, is copied out through atomics and a lock, so they never
 * touch the writer itself. Once `discard` has dropped the writer, later jobs find it null and do
 * nothing.
 */
#include "capture/recorder/RecordingWriter.h"

#include "platform/Error.h"
#include "platform/threads/OnWorkPool.h"

namespace tarnwick {

// The writer may be read directly here, as nothing is queued yet. Its inputs are counted once, so
// their number must be final by now.
RecordingWriter::RecordingWriter(std::unique_ptr<MovieWriter> writer)
    : writer_(std::move(writer)), path_(writer_->path()), status_(writer_->status())
{
    for (std::size_t index = 0; index < writer_->inputs().size(); ++index)
    {
        // Held by pointer because an atomic cannot be moved when the vector grows.
        waiting_.push_back(std::make_unique<std::atomic<int>>(0));
        wrote_.push_back(std::make_unique<std::atomic<bool>>(false));
        depth_.push_back(writer_->inputs()[index].kind == MediaSample::Kind::video ? kPicturesWaiting : kSoundsWaiting);
    }
}

RecordingWriter::~RecordingWriter()
{
    // The writer's file work (removing an unfinished movie) on its thread.
    queue_.post([this] { writer_.reset(); });
}

// Runs on the queue. The first reason is kept; later failures do not replace it.
void RecordingWriter::publish()
{
    if (!writer_)
        return;
    status_ = writer_->status();
    if (writer_->status() == MovieWriter::Status::failed) {
        const std::lock_guard hold(reasonLock_);
        if (reason_.isEmpty())
            reason_ = writer_->failureReason();
    }
}

QString RecordingWriter::failureReason() const
{
    const std::lock_guard hold(reasonLock_);
    return reason_;
}

void RecordingWriter::startSession(qint64 hostNanos)
{
    queue_.post([this, hostNanos] {
        if (writer_)
            writer_->startSession(hostNanos);
    });
}

// An unknown input is never ready. With a depth of 4, three waiting pictures leave room for one
// more.
bool RecordingWriter::ready(std::size_t input) const
{
    return input < waiting_.size() && *waiting_[input] < depth_[input];
}

bool RecordingWriter::wrote(std::size_t input) const { return input < wrote_.size() && *wrote_[input]; }

int RecordingWriter::waiting() const
{
    int total = 0;
    for (const std::unique_ptr<std::atomic<int>>& each : waiting_)
        total += *each;
    return total;
}

// Does not ask `ready` itself: the caller does so first and decides what to drop.
void RecordingWriter::append(std::size_t input, MediaSample sample)
{
    if (input >= waiting_.size())
        return;
    // Counted before posting, so that the job cannot lower the count before it was raised.
    ++*waiting_[input];
    queue_.post([this, input, sample = std::move(sample)] {
        try {
            if (writer_ && writer_->append(input, sample))
                *wrote_[input] = true;
        } catch (const Error&) {
            // The writer takes nothing more; finishing tells why.
        }
        publish();
        --*waiting_[input];
    });
}

void RecordingWriter::endSession(qint64 hostNanos)
{
    queue_.post([this, hostNanos] {
        if (writer_)
            writer_->endSession(hostNanos);
    });
}

// The pool thread waits for the queue, so the awaiting thread stays free.
QCoro::Task<> RecordingWriter::finish()
{
    co_await onWorkPool([this] {
        queue_.run([this] {
            if (!writer_)
                return;
            try {
                if (writer_->status() == MovieWriter::Status::writing)
                    writer_->finish();
            } catch (const Error&) {
            }
            // Published before the rewrite, so a completed movie counts as completed whatever
            // becomes of that step.
            publish();
            if (writer_->status() != MovieWriter::Status::completed)
                return;
            try {
                writer_->rewriteForNetwork();
            } catch (const Error&) {
                // The movie is complete as written; only its index stays at the end.
            }
        });
    });
}

QCoro::Task<> RecordingWriter::discard()
{
    co_await onWorkPool([this] {
        queue_.run([this] {
            if (!writer_)
                return;
            // An unfinished movie goes with its writer; a finished one is removed.
            writer_->removeFile();
            writer_.reset();
            // Set by hand because `publish` does nothing without a writer.
            status_ = MovieWriter::Status::failed;
        });
    });
}

QCoro::Task<bool> RecordingWriter::keepUnfinished(QByteArray target)
{
    // `target` may be captured by reference: it lives in the coroutine's frame until the await
    // ends.
    co_return co_await onWorkPool([this, &target] {
        return queue_.run([this, &target] { return writer_ && writer_->keepUnfinishedAs(target); });
    });
}

} // namespace tarnwick
