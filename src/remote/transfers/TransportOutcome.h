#pragma once

#include "remote/transfers/Once.h"
#include "remote/transfers/TransferFailure.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QPromise>

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// What a transport's socket thread hands back to the caller awaiting it,
// shared by the TCP and the relay transports.
namespace tarnwick::DirectTransfer {

struct TransportOutcome {
    QByteArray bytes;
    std::optional<Failure> failure;
    // A batched read's frames; `bytes` then stays empty.
    QList<QByteArray> frames = {};
};

using TransportPromise = std::shared_ptr<QPromise<TransportOutcome>>;

inline TransportPromise newTransportPromise()
{
    auto promise = std::make_shared<QPromise<TransportOutcome>>();
    promise->start();
    return promise;
}

// The outcome, once it has come, moved out of the future: a copy would
// share its bytes with the future's store, which the awaiting watcher
// keeps until it is deleted later, and the first write to a frame received
// would then copy the frame whole. A promise dropped unfinished (its
// transport went) ends as `closed`.
inline QCoro::Task<TransportOutcome> outcomeOf(QFuture<TransportOutcome> future)
{
    co_await QFuture<void>(future);
    if (future.resultCount() == 0)
        co_return TransportOutcome{{}, Failure::closed()};
    co_return future.takeResult();
}

// The bytes an awaited outcome carries, or its failure thrown: how every
// caller of a transport takes the socket thread's answer.
inline QByteArray takeOutcome(TransportOutcome outcome)
{
    if (outcome.failure)
        throw *outcome.failure;
    return std::move(outcome.bytes);
}

inline QList<QByteArray> takeFrames(TransportOutcome outcome)
{
    if (outcome.failure)
        throw *outcome.failure;
    return std::move(outcome.frames);
}

inline void finish(const TransportPromise& promise, TransportOutcome outcome)
{
    promise->addResult(std::move(outcome));
    promise->finish();
}

// The bytes a send may leave queued in the socket before it counts as done,
// so that the next piece is ready while this one drains, yet a fast sender
// cannot pile up memory.
inline constexpr qint64 kQueuedBytes = 1 << 20;

// The single completion of one start: whichever of ready, a failure, the
// socket's end and the wait limit claims it first.
struct TransportStart {
    Once once;
    TransportPromise promise = newTransportPromise();

    void complete(std::optional<Failure> failure)
    {
        if (once.claim())
            finish(promise, {{}, std::move(failure)});
    }
};

} // namespace tarnwick::DirectTransfer
