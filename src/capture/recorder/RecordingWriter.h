#pragma once

#include "platform/media/MovieWriter.h"
#include "platform/threads/SerialQueue.h"

#include <QCoro/QCoroTask>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace tarnwick {

// The movie writer of a screen recording on a thread of its own,
// "recorder.writer", so that coding and the disk never hold the main thread,
// which decides what is written.
//
// Contract:
// - `startSession`, `append` and `endSession` are queued in order and
//   return at once; `status` follows the writer as each runs (an append
//   that fails makes it failed, with the reason kept).
// - `ready` is false while a picture input has kPicturesWaiting pictures
//   waiting (a live capture drops what it cannot keep up with rather than
//   piling it up), or a sound input kSoundsWaiting runs of sound: sound is
//   small, and a run dropped would shift the rest of its track.
// - `finish` completes the movie (and makes an MPEG-4 ready for streaming,
//   which, when it fails, leaves the complete movie as it was); `discard`
//   drops it with its file; `keepUnfinished` moves a movie that was not
//   completed to the given free path. All three are awaited on the main
//   thread and run after everything queued.
// - Dropping it drops the writer on its thread: an unfinished movie is
//   removed then.
class RecordingWriter {
public:
    static constexpr int kPicturesWaiting = 4;
    static constexpr int kSoundsWaiting = 100;

    explicit RecordingWriter(std::unique_ptr<MovieWriter> writer);
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    MovieWriter::Status status() const { return status_; }
    const QByteArray& path() const { return path_; }

    void startSession(qint64 hostNanos);
    bool ready(std::size_t input) const;
    // Samples queued and not yet written, over every input.
    int waiting() const;
    // Whether the input has taken any sample (the movie holds no track
    // for an input that took none).
    bool wrote(std::size_t input) const;
    void append(std::size_t input, MediaSample sample);
    void endSession(qint64 hostNanos);

    QCoro::Task<> finish();
    QCoro::Task<> discard();
    QCoro::Task<bool> keepUnfinished(QByteArray target);
    // Why the writer failed; empty while it has not.
    QString failureReason() const;

private:
    void publish();

    std::unique_ptr<MovieWriter> writer_;  // touched on the queue only
    const QByteArray path_;
    std::atomic<MovieWriter::Status> status_;
    std::vector<std::unique_ptr<std::atomic<int>>> waiting_;
    std::vector<std::unique_ptr<std::atomic<bool>>> wrote_;
    std::vector<int> depth_;
    mutable std::mutex reasonLock_;
    QString reason_;
    // Last, so that it ends (what it holds run) before the writer goes.
    SerialQueue queue_{QStringLiteral("recorder.writer")};
};

} // namespace tarnwick
