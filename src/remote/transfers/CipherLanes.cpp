#include "remote/transfers/CipherLanes.h"

#include <QPromise>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <exception>

namespace tarnwick::DirectTransfer {

namespace {

// A direction's pieces come some tens of microseconds apart while a
// transfer streams: as many threads as one direction has lanes stay awake
// that long and a little more, the others sleep.
constexpr int kLingerers = CipherLanes::kLanes;
constexpr std::chrono::microseconds kLinger{200};

// Apart from the work pool, whose threads may wait on disks: a lane's job
// then never queues behind a stalled write. A thread for each lane of both
// directions, as far as the processors go.
LingeringPool& cipherPool()
{
    static LingeringPool& pool = LingeringPool::drainAtExit(
        "cipher lanes", std::clamp(QThread::idealThreadCount(), 1, 2 * CipherLanes::kLanes), kLingerers, kLinger);
    return pool;
}

} // namespace

QFuture<void> CipherLanes::run(int lane, std::function<void(TransferCrypto&)> work)
{
    std::shared_ptr<Lane>& held = lanes_[size_t(lane)];
    if (!held) {
        held = std::make_shared<Lane>();
        held->crypto = keyed_.twin();
        held->strand = cipherPool().strand();
    }
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> done = promise->future();
    cipherPool().post(held->strand, [lane = held, work = std::move(work), promise] {
        try {
            work(*lane->crypto);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return done;
}

} // namespace tarnwick::DirectTransfer
