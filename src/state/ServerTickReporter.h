#pragma once

#include "core/jobs/OperationProgress.h"
#include "remote/servers/ServerTransfer.h"

#include <QPointer>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace tarnwick {

// Hands a server transfer's Ticks to the progress line: at most one per
// 1/15 s reaches the main thread, later ones sooner than that are dropped,
// and the first and the finishing one (done reaching total) always pass.
// One per transfer, made once its job has started; report() is called on the
// transfer's own thread. A tick still queued when a later job starts is
// dropped, so an old transfer never writes over the next job's line.
class ServerTickReporter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::duration<double> interval{1.0 / 15};

    explicit ServerTickReporter(OperationProgress& progress, Clock clock = std::chrono::steady_clock::now);
    ServerTickReporter(const ServerTickReporter&) = delete;
    ServerTickReporter& operator=(const ServerTickReporter&) = delete;

    // Any thread. The tick is shown from the main thread's event loop.
    void report(const ServerBrowser::Tick& tick);

    // Main thread: the line's detail ("2 MB of 5 MB · 1 MB/s · 3 s left"),
    // fraction (0 while nothing is planned), item and counter ("2 of 3").
    static void apply(OperationProgress& progress, const ServerBrowser::Tick& tick, double elapsed);

private:
    QPointer<OperationProgress> progress_;
    Clock clock_;
    qint64 generation_;
    std::chrono::steady_clock::time_point started_;
    std::optional<std::chrono::steady_clock::time_point> last_; // none: long ago
    std::mutex lock_;
};

} // namespace tarnwick
