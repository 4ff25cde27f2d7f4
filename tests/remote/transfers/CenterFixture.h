#pragma once

#include "support/FakeLan.h"

#include "platform/store/Defaults.h"
#include "remote/transfers/DirectTransferCenter.h"
#include "remote/transfers/TcpTransport.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

// Transfer centres for the tests: each with its own folders, settings,
// peers file and identity, all on one fake network and one test clock.
namespace tarnwick::DirectTransfer::test {

class CenterPlace {
public:
    CenterPlace(FakeLan& lan, std::shared_ptr<tarnwick::test::ManualClock> clock, const QString& name);
    ~CenterPlace();

    DirectTransferCenter& operator*() { return *center; }
    DirectTransferCenter* operator->() { return center.get(); }

    // Listens and waits until the node does.
    void listen();
    QString incoming() const { return temp / "Incoming"; }

    tarnwick::test::TempFolder temp;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<DirectTransferCenter> center;
    int attentions = 0;
    QList<DirectTransferCenter::Stage> stages; // every stage shown, in order
};

// Runs the event loop, moving the clock 10 ms a turn, until `done` holds;
// false after 10 s of real time.
bool settle(tarnwick::test::ManualClock& clock, const std::function<bool()>& done);

// A connection of another program to `port`, started.
std::unique_ptr<TcpTransport> rawClient(quint16 port, std::shared_ptr<Clock> clock);

// Whether the other end closed the connection within 5 s.
bool closedByPeer(TcpTransport& transport);

} // namespace tarnwick::DirectTransfer::test
