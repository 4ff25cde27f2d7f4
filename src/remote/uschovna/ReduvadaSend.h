#pragma once

#include "remote/uschovna/Reduvada.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace tarnwick {
class Clock;
}

// One send of files and folders to Úschovna as one package.
namespace tarnwick::Reduvada {

// About five seconds of data at the measured rate, within 104,858 bytes
// (also before anything was measured) and 10,485,760 bytes.
qint64 chunkSize(double bytesPerSecond);
// The rate after a chunk of `bytes` took `seconds`: the sample itself at
// first, then 0.7 of the old rate and 0.3 of the sample.
double nextRate(double rate, qint64 bytes, double seconds);
// The wait before the retry after `attempts` failed tries of a chunk:
// 2, 4, 8, 16, then 30 seconds.
std::chrono::seconds retryWait(int attempts);
inline constexpr int kMaximumRetries = 8;
inline constexpr int kStallReplies = 5;
inline constexpr std::chrono::milliseconds kCancelWatch{200};

struct Send {
    QUrl service;
    // A folder's name before it is packed; none once before the first
    // request.
    std::function<void(const std::optional<QString>& stage)> onStage;
    // After every chunk the service acknowledged.
    std::function<void(const Progress&)> progress;
    // Asked between steps, during waits and every 0.2 s of a chunk's
    // request; may be asked from any thread.
    std::function<bool()> isCancelled;
    // Rates and retry waits go by it.
    std::shared_ptr<Clock> clock;
    // Where the private packing folder goes (the temporary folder).
    QUrl temporaryParent;
};

// Sends `items` as `package` and answers the package's page. Folders are
// zipped first into a private "tarnwick-uschovna-<UUID>" folder (0700)
// that is removed however the send ends, and made only when there is a
// folder. Then the problem check, the page, the package target, the
// server test (a server the reply names, taken only under the service's
// domain), the package, every file in chunks from the offset the service
// acknowledged (empty files named but not sent), and the finish. A failed
// chunk is tried again after retryWait, at most nine times in all; five
// replies without progress are `stalled`. Throws a Failure, or an Error
// with the system's or the network's words. Awaited on a thread with an
// event loop (the main thread); the disk is read on the work pool and the
// callbacks are called on the awaiting thread.
QCoro::Task<QUrl> sendItems(QList<QUrl> items, Package package, Send send);

} // namespace tarnwick::Reduvada
