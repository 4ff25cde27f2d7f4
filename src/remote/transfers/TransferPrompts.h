#pragma once

#include "remote/transfers/TransferHandshake.h"
#include "remote/transfers/TransferRecords.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

// The hooks through which a run asks its user and reports how far it is;
// the transfer centre fills them, tests script them.
namespace tarnwick::DirectTransfer {

struct Prompts {
    // Whether the peer counts as remembered, so no code is compared.
    IsKnown isPaired;
    // Whether the user confirms the comparison code.
    AskCode confirmCode;
    // The folder the user accepts the offer into; none declines it.
    std::function<QCoro::Task<std::optional<QUrl>>(Offer offer, Peer peer)> accept;
    std::function<void(const Progress& progress)> progress;
};

} // namespace tarnwick::DirectTransfer
