#pragma once

#include "platform/threads/LingeringPool.h"
#include "remote/transfers/TransferCrypto.h"

#include <QFuture>

#include <array>
#include <functional>
#include <memory>

// Large frames of one direction sealed or opened on threads of their own,
// several at once, so the cipher's time leaves the thread that runs the
// transfer and spreads over the cores.
//
// Contract: made and run from the one thread that uses the direction's own
// context (`keyed`, which outlives the lanes); each lane is a twin of it,
// made at its first job, used by one job at a time and kept alive by the
// jobs that hold it, so the owner may go while they finish. The pool runs
// nothing but cipher work, which never waits; its threads linger a moment
// after each job, so the pieces of a transfer reach a lane without a
// thread being woken for each.
namespace tarnwick::DirectTransfer {

class CipherLanes {
public:
    static constexpr int kLanes = 4;

    explicit CipherLanes(const TransferCrypto& keyed) : keyed_(keyed) {}

    // Runs `work` on the cipher pool with lane `lane`'s context (0 to
    // kLanes - 1), after any earlier job of that lane; the future carries
    // what `work` threw.
    QFuture<void> run(int lane, std::function<void(TransferCrypto&)> work);

private:
    struct Lane {
        std::unique_ptr<TransferCrypto> crypto;
        std::shared_ptr<LingeringPool::Strand> strand;
    };

    const TransferCrypto& keyed_;
    std::array<std::shared_ptr<Lane>, kLanes> lanes_;
};

} // namespace tarnwick::DirectTransfer
