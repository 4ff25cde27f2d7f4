#pragma once

#include "remote/transfers/TransferChannel.h"
#include "remote/transfers/TransferControl.h"
#include "remote/transfers/TransferHandshake.h"
#include "remote/transfers/TransferPrompts.h"

#include "platform/time/Clock.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

// The receiving side of a direct transfer: the handshake, the offer and
// the user's answer, then pieces into part files until every file is in
// place in the chosen folder.
//
// Contract:
// - The channel's transport is started and the channel has no keys; the
//   channel, `me` and `control` outlive the run. Awaited on the main
//   thread; the disk work runs on the work pool, one step at a time.
// - Returns the files of the offer as saved or found in the folder, in the
//   order they were completed. Fails with Failure (the handshake's, the
//   channel's, the transport's, or this side's own); after the answer the
//   part files keep their current prefix, and the transport is closed.
// - Nothing is written outside the chosen folder, nothing there that this
//   run did not make is replaced, and a rename never replaces an entry.
// - The pause poll (150 ms) and the wait after the last ack (5 s) sleep on
//   `clock`.
namespace tarnwick::DirectTransfer {

QCoro::Task<QList<QUrl>> receiveFiles(TransferChannel& channel, const Me& me, Prompts prompts, Control& control,
                                      std::optional<QByteArray> codeSecret,
                                      std::shared_ptr<Clock> clock = Clock::system());

// For each index below the smaller count, have[i] clamped into [0, sizes[i]]:
// where the sender starts each file.
QList<qint64> startOffsets(const QList<qint64>& have, const QList<qint64>& sizes);

} // namespace tarnwick::DirectTransfer
