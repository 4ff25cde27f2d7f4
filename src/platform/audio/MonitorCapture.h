#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {

// The sound the desktop plays: the default output's monitor
// ("@DEFAULT_MONITOR@") read through libpulse's simple API as interleaved
// 32-bit floats, 48,000 Hz, two channels, in blocks of kBlockFrames frames,
// on a thread of its own. PipeWire sessions serve the same protocol through
// pipewire-pulse, so one road covers both. A monitor hears everything the
// output plays, this program's own sounds included.
//
// Contract:
// - `start` connects (blocking: not on the main thread) and answers none
//   when the reading thread runs, else why not: `noServer` when no sound
//   server answers, `noOutput` when it has no output to listen to,
//   `failed` with the server's reason otherwise.
// - The handler gets each block on the reading thread with the monotonic
//   time (monotonicSeconds) at which its first frame was heard; a read
//   error ends the reading quietly (the sound simply ends).
// - `stop` ends the reading: no handler call begins after it returns, and
//   it waits at most about a second for a server that stopped answering
//   (the thread then ends on its own with the next read). Any thread; the
//   destructor stops.
class MonitorCapture {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kBlockFrames = 4800;  // a tenth of a second

    struct Refusal {
        enum class Kind { noServer, noOutput, failed };
        Kind kind = Kind::failed;
        QString reason;  // the server's words, not localised
    };

    using Samples = std::function<void(const float* samples, qsizetype frames, double heardAt)>;

    MonitorCapture();
    virtual ~MonitorCapture();
    MonitorCapture(const MonitorCapture&) = delete;
    MonitorCapture& operator=(const MonitorCapture&) = delete;

    // Tests replace both with a source of their own.
    virtual std::optional<Refusal> start(Samples onSamples);
    virtual void stop();

    // Seconds on CLOCK_MONOTONIC, the clock both sides of a recording are
    // timed on.
    static double monotonicSeconds();

private:
    struct Reading;
    std::shared_ptr<Reading> reading_;
};

} // namespace tarnwick
