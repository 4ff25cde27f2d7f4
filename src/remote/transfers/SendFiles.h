#pragma once

#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferControl.h"
#include "remote/transfers/TransferHandshake.h"
#include "remote/transfers/TransferRecords.h"

#include "platform/time/Clock.h"

#include <QByteArray>
#include <QList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

// The sending side of a direct transfer: the handshake, the offer of the
// chosen files and folders, then every byte the receiver lacks in pieces,
// the ranges it asks for again first, and `done` until it acknowledges.
//
// Contract:
// - The channel's transport is started and the channel has no keys; the
//   channel, `me` and `control` outlive the send. Awaited on the main
//   thread; files are listed and read on the work pool. After the answer a
//   second coroutine reads the receiver's frames (readBackchannel); it has
//   ended when the send returns or fails.
// - Returns the receiver; fails with Failure. The transport is closed
//   either way.
// - The pause poll (150 ms), the wait for an answer to `done` (20 ms) and
//   the silence after it (2 s, 300 times in all) go by `clock`.
namespace tarnwick::DirectTransfer {

using ProgressHook = std::function<void(const Progress& progress)>;

QCoro::Task<Peer> sendFiles(QList<QByteArray> files, TransferChannel& channel, const Me& me, IsKnown isKnown,
                            AskCode askCode, ProgressHook progress, Control& control,
                            std::optional<QByteArray> secret, std::shared_ptr<Clock> clock = Clock::system());

} // namespace tarnwick::DirectTransfer
