#pragma once

#include "remote/transfers/FrameTransport.h"
#include "remote/transfers/TransferChannel.h"

#include <QHostAddress>

#include <memory>

// One connection of a run: its transport and the channel over it, kept
// together because the channel holds the transport by reference. Runs
// share it, and a run's channel is told apart by the object's identity.
//
// Contract: made on any thread, used on the main thread; `peer` is the
// address of the other end where it is known (accepted connections).
namespace tarnwick::DirectTransfer {

struct Link {
    Link(std::unique_ptr<FrameTransport> made, QHostAddress from = {})
        : transport(std::move(made)), channel(*transport), peer(std::move(from))
    {
    }
    Link(const Link&) = delete;
    Link& operator=(const Link&) = delete;

    std::unique_ptr<FrameTransport> transport;
    TransferChannel channel;
    QHostAddress peer;
};

} // namespace tarnwick::DirectTransfer
