#include "remote/transfers/CipherLanes.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <QtConcurrent/QtConcurrentRun>

namespace tarnwick::DirectTransfer {

namespace {

// Apart from the work pool, whose threads may wait on disks: a lane's job
// then never queues behind a stalled write.
QThreadPool& cipherPool()
{
    static QThreadPool* const pool = [] {
        auto* made = new QThreadPool;
        qAddPostRoutine([] { cipherPool().waitForDone(); });
        return made;
    }();
    return *pool;
}

} // namespace

QFuture<void> CipherLanes::run(int lane, std::function<void(TransferCrypto&)> work)
{
    std::shared_ptr<Lane>& held = lanes_[size_t(lane)];
    if (!held) {
        held = std::make_shared<Lane>();
        held->crypto = keyed_.twin();
    }
    return QtConcurrent::run(&cipherPool(), [lane = held, work = std::move(work)] {
        const std::lock_guard<std::mutex> alone(lane->busy);
        work(*lane->crypto);
    });
}

} // namespace tarnwick::DirectTransfer
