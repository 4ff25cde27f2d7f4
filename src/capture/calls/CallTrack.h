#pragma once

#include <QByteArray>

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>

namespace tarnwick {

namespace MediaConvert {
class AacFileWriter;
}

// One side of a call written as it is heard: 48 kHz float buffers coded
// into an M4A file ("mic.m4a" mono, "system.m4a" stereo at 128 kbit/s), its
// live level and the time its first buffer was heard.
//
// Contract:
// - The file is made at the first buffer; a file that cannot be made drops
//   that buffer and is tried again with the next. A buffer the file cannot
//   take is dropped; after a coding or disk failure the file is given up.
//   Whatever happens to the file, every buffer sets the level.
// - `take` and `finish` write the disk: never the main thread, and never
//   both at once from two threads (finish waits for a take under way).
//   `level` and `firstHeard` never wait: any thread.
// - `finish` closes the file and answers its path, or none when no buffer
//   was ever written or the file was not completed; later buffers are
//   dropped.
class CallTrack {
public:
    enum class Meter { meanPower, peak };

    CallTrack(QByteArray path, int channels, int bitRate, Meter meter);
    ~CallTrack();
    CallTrack(const CallTrack&) = delete;
    CallTrack& operator=(const CallTrack&) = delete;

    const QByteArray& path() const { return path_; }

    // `frames` frames of interleaved samples whose first was heard at
    // `heardAt` (monotonic seconds).
    void take(const float* samples, qsizetype frames, double heardAt);
    std::optional<QByteArray> finish();

    float level() const { return level_.load(); }
    std::optional<double> firstHeard() const;

private:
    const QByteArray path_;
    const int channels_;
    const int bitRate_;
    const Meter meter_;
    std::atomic<float> level_{0};
    std::atomic<double> first_{std::numeric_limits<double>::quiet_NaN()};
    std::mutex lock_;  // guards what follows
    std::unique_ptr<MediaConvert::AacFileWriter> writer_;
    bool broken_ = false;
    bool finished_ = false;
};

} // namespace tarnwick
