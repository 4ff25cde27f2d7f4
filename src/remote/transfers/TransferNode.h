#pragma once

#include "remote/mounts/ServiceBrowserBackend.h"
#include "remote/transfers/TransferLink.h"

#include "platform/time/Clock.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QThread>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <mutex>

// This computer's presence on the local network for direct transfer: a
// listener for incoming connections on a port the system picks, that port
// announced as a "_velloran-send._tcp" service under this computer's name,
// and the other computers announcing the same service, as a sorted list.
//
// Contract:
// - Everything happens on the node's own thread "direct.transfer.node":
//   the listener, the discovery backend (made there by the factory), and
//   the three callbacks of `start`, which the owner moves to its thread.
// - `start` returns at once; a second start does nothing. A listener that
//   cannot be made gives "This computer could not start listening for
//   transfers." and nothing else ever happens. Otherwise each accepted
//   connection becomes a Link (not started) for onChannel, the list of the
//   others is reported after every change (also when it is empty), and a
//   failed announcement or a failed accept is reported as a sentence.
// - The list holds every announced service except our own, whose name
//   follows what the daemon registered (another computer of the same name
//   makes ours be renamed); a service seen on several interfaces or
//   protocols is one entry, reached by the first seen. Sorted by the
//   localized standard order of names, stable.
// - `locate` resolves an entry to the first address and port the daemon
//   gives, failing with `unreachable`; awaited on the main thread.
// - The node stops when destroyed: the thread is joined, so no callback
//   comes after the destructor.
namespace tarnwick::DirectTransfer {

class TransferNode {
public:
    static const QString kServiceType;
    // How long the daemon may take to resolve a computer.
    static constexpr int kResolveTimeoutMs = 5000;

    struct Nearby {
        QString name;
        AnnouncedService endpoint;

        bool operator==(const Nearby&) const = default;
    };
    struct Address {
        QHostAddress host;
        quint16 port = 0;
    };

    using MakeBackend = std::function<std::unique_ptr<ServiceBrowserBackend>()>;
    using OnChannel = std::function<void(std::shared_ptr<Link> link)>;
    using OnNearby = std::function<void(QList<Nearby> nearby)>;
    using OnProblem = std::function<void(QString message)>;

    // Listens on `listenOn` (every address in the program; 127.0.0.1 in
    // tests); accepted transports wait on `clock`.
    TransferNode(QString name, MakeBackend makeBackend, std::shared_ptr<Clock> clock,
                 QHostAddress listenOn = QHostAddress::Any);
    ~TransferNode();
    TransferNode(const TransferNode&) = delete;
    TransferNode& operator=(const TransferNode&) = delete;

    void start(OnChannel onChannel, OnNearby onNearby, OnProblem onProblem);
    QCoro::Task<Address> locate(Nearby nearby);

    // The name announced; any thread.
    QString ownName() const;
    // The port listened on, 0 until listening; any thread.
    quint16 port() const;

    // The list of `services` as reported: without `ownName`, one entry per
    // name and type, sorted.
    static QList<Nearby> nearbyList(const QList<AnnouncedService>& services, const QString& ownName);

    class Worker;

private:
    QThread thread_;
    std::shared_ptr<Worker> worker_;
};

} // namespace tarnwick::DirectTransfer
