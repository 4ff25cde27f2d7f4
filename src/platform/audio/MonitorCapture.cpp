/*
 * Reads the default output's monitor through libpulse on a detached thread and hands each block to
 * a handler with the time its first frame was heard. start() connects, fills a shared Reading and
 * launches the thread; stop() raises a flag, waits out a running handler call and then waits
 * briefly for the thread to finish. Owner and thread each hold the Reading, so its stream is freed
 * when the last of them lets go.
 */
#include "platform/audio/MonitorCapture.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace tarnwick {

// What the reading thread and its owner share; the thread holds it too, so
// a thread left waiting on a silent server still has it when it wakes.
struct MonitorCapture::Reading {
    pa_simple* stream = nullptr;  // the thread's alone once it runs
    Samples onSamples;
    std::atomic_bool stopping{false};
    // Separate from `lock`, so that waiting for a handler call and waiting for the thread's end
    // stay two distinct steps.
    std::mutex calling;  // held through each handler call
    std::mutex lock;
    std::condition_variable endedChanged;
    bool ended = false;

    ~Reading()
    {
        if (stream)
            pa_simple_free(stream);
    }

    void run()
    {
        std::vector<float> block(size_t(kBlockFrames) * kChannels);
        const size_t bytes = block.size() * sizeof(float);
        int error = 0;
        while (!stopping) {
            if (pa_simple_read(stream, block.data(), bytes, &error) < 0)
                break;
            const pa_usec_t latency = pa_simple_get_latency(stream, &error);
            // The read returns once the block's last frame is in, so the block's 0.1 s and the
            // latency are taken off: back at 50.00 s with 20,000 µs of latency gives 49.88 s. An
            // unknown latency counts as zero.
            const double heardAt = monotonicSeconds() - double(kBlockFrames) / kSampleRate
                                   - (latency == pa_usec_t(-1) ? 0.0 : double(latency) / 1e6);
            const std::lock_guard hold(calling);
            // Checked again under `calling`: stop() may have raised the flag during the read, and
            // then this block is dropped.
            if (stopping)
                break;
            onSamples(block.data(), kBlockFrames, heardAt);
        }
        const std::lock_guard hold(lock);
        ended = true;
        endedChanged.notify_all();
    }
};

namespace {

// How long `stop` waits for a read in progress to come back.
constexpr std::chrono::seconds kStopWait{1};

// Sorts libpulse's error by what the caller can tell the user; codes not listed become `failed`.
MonitorCapture::Refusal refusal(int error)
{
    using Kind = MonitorCapture::Refusal::Kind;
    const QString reason = QString::fromUtf8(pa_strerror(error));
    switch (error) {
    case PA_ERR_CONNECTIONREFUSED:
    case PA_ERR_INVALIDSERVER:
    case PA_ERR_CONNECTIONTERMINATED:
    case PA_ERR_TIMEOUT:
    case PA_ERR_ACCESS:
    case PA_ERR_AUTHKEY:
        return {Kind::noServer, reason};
    case PA_ERR_NOENTITY: return {Kind::noOutput, reason};
    default: return {Kind::failed, reason};
    }
}

} // namespace

MonitorCapture::MonitorCapture() = default;

MonitorCapture::~MonitorCapture() { MonitorCapture::stop(); }

std::optional<MonitorCapture::Refusal> MonitorCapture::start(Samples onSamples)
{
    stop();
    const pa_sample_spec format{PA_SAMPLE_FLOAT32LE, uint32_t(kSampleRate), uint8_t(kChannels)};
    pa_buffer_attr buffering{};
    buffering.maxlength = uint32_t(-1);
    // Asks for fragments of one block, 4800 × 2 × 4 = 38,400 bytes, so that sound arrives at the
    // pace it is read.
    buffering.fragsize = uint32_t(kBlockFrames * kChannels * sizeof(float));
    int error = 0;
    pa_simple* stream = pa_simple_new(nullptr, "Tarnwick", PA_STREAM_RECORD, "@DEFAULT_MONITOR@", "Call audio",
                                      &format, nullptr, &buffering, &error);
    if (!stream)
        return refusal(error);
    auto reading = std::make_shared<Reading>();
    reading->stream = stream;
    reading->onSamples = std::move(onSamples);
    reading_ = reading;
    std::thread([reading] { reading->run(); }).detach();
    return std::nullopt;
}

void MonitorCapture::stop()
{
    const std::shared_ptr<Reading> reading = std::move(reading_);
    reading_.reset();
    if (!reading)
        return;
    reading->stopping = true;
    // A call under way ends before this returns; none begins after.
    { const std::lock_guard hold(reading->calling); }
    std::unique_lock hold(reading->lock);
    // Returns early once the thread has ended, also when a read error ended it before.
    reading->endedChanged.wait_for(hold, kStopWait, [&] { return reading->ended; });
}

double MonitorCapture::monotonicSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

} // namespace tarnwick
