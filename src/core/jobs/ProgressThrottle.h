#pragma once

#include <QtGlobal>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

namespace tarnwick {

// Lets a copy's byte counts through to its handler at most 15 times a
// second. Reports that come sooner than 1/15 s after the last one let
// through are dropped, not delayed; the first report always passes. Shared
// between the copy in the background and the operation that started it:
// report() may be called from any thread, and the handler runs on the
// reporting thread while the throttle's lock is held, so it must only hand
// the count on (to the main thread), never wait for it.
class ProgressThrottle {
public:
    using Handler = std::function<void(qint64 bytes)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    static constexpr std::chrono::duration<double> interval{1.0 / 15};

    explicit ProgressThrottle(Handler handler, Clock clock = std::chrono::steady_clock::now);
    ProgressThrottle(const ProgressThrottle&) = delete;
    ProgressThrottle& operator=(const ProgressThrottle&) = delete;

    void report(qint64 bytes);

private:
    Handler handler_;
    Clock clock_;
    std::optional<std::chrono::steady_clock::time_point> last_; // none: long ago
    std::mutex lock_;
};

} // namespace tarnwick
