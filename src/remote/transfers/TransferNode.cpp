/*
 * Listens for incoming transfers, announces this computer on the local network and looks for
 * others, on a thread of its own. TransferNode is the front: it posts start and locate to a Worker
 * living on that thread. The Worker reports back through the three callbacks it was started with,
 * and answers a locate through a promise. Listening comes before announcing because the
 * announcement carries the port. The destructor lets the Worker take down its server and backend
 * on their own thread before that thread stops.
 */
#include "remote/transfers/TransferNode.h"

#include "remote/transfers/TcpTransport.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferLog.h"

#include "platform/text/Localization.h"
#include "platform/text/LocalizedStandardCompare.h"

#include <QFuture>
#include <QPromise>
#include <QTcpServer>

#include <QCoro/QCoroFuture>

#include <sys/socket.h>

#include <algorithm>
#include <map>
#include <optional>

namespace tarnwick::DirectTransfer {

const QString TransferNode::kServiceType = QStringLiteral("_velloran-send._tcp");

namespace {

// The other end of an accepted socket, for the centre's refusals.
QHostAddress peerOf(qintptr descriptor)
{
    // Large enough for an IPv4 or an IPv6 address; which one it is shows in the family field.
    sockaddr_storage address{};
    socklen_t length = sizeof(address);
    // A failure gives a null address, and the connection is still taken on with it.
    if (::getpeername(int(descriptor), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return {};
    return QHostAddress(reinterpret_cast<const sockaddr*>(&address));
}

using Located = std::optional<TransferNode::Address>;

} // namespace

// Does the node's work. It is constructed on the caller's thread and then moved, so the server and
// the backend are made in begin() and not in the constructor: Qt objects belong to the thread that
// makes them.
class TransferNode::Worker : public QObject {
public:
    Worker(QString name, MakeBackend makeBackend, std::shared_ptr<Clock> clock, QHostAddress listenOn)
        : ownName_(std::move(name)), makeBackend_(std::move(makeBackend)), clock_(std::move(clock)),
          listenOn_(std::move(listenOn))
    {
    }

    // All below but the two readers run on the node's thread.
    void begin(OnChannel onChannel, OnNearby onNearby, OnProblem onProblem)
    {
        // A second start is ignored and the first callbacks stay in place.
        if (started_)
            return;
        started_ = true;
        onChannel_ = std::move(onChannel);
        onNearby_ = std::move(onNearby);
        onProblem_ = std::move(onProblem);
        server_ = new Server(*this);
        // Port 0 lets the system pick a free one, which is read back below. If listening fails, no
        // backend is made, and locate() answers with nothing.
        if (!server_->listen(listenOn_, 0)) {
            transferLog(QStringLiteral("node: listen failed: ") + server_->errorString());
            onProblem_(pseudoMarked(localized(QStringLiteral("This computer could not start listening for transfers."))));
            return;
        }
        QObject::connect(server_, &QTcpServer::acceptError, this, [this] {
            onProblem_(pseudoMarked(localized(QStringLiteral("Listening for transfers stopped: %1")))
                           .arg(server_->errorString()));
        });
        {
            // The lock covers just the write, since port() may be called from another thread.
            // Until here port() returns 0.
            std::lock_guard guard(lock_);
            port_ = server_->serverPort();
        }
        transferLog(QStringLiteral("node: listening on port %1").arg(server_->serverPort()));
        backend_ = makeBackend_();
        ServiceBrowserBackend* backend = backend_.get();
        // The signals are connected before announce() and browse() are called, so no early result
        // is missed.
        QObject::connect(backend, &ServiceBrowserBackend::announced, this, [this](const QString& name) {
            {
                // The name in use is the one reported here, and the list of nearby computers
                // leaves out this computer by that name. The inner scope matters: report() calls
                // ownName(), which takes the same non-recursive lock, so still holding it there
                // would deadlock.
                std::lock_guard guard(lock_);
                ownName_ = name;
            }
            transferLog(QStringLiteral("node: announced as ") + name);
            report();
        });
        QObject::connect(backend, &ServiceBrowserBackend::announceFailed, this, [this](bool noDaemon, const QString& detail) {
            transferLog(QStringLiteral("node: announcing failed: ") + detail);
            onProblem_(noDaemon ? pseudoMarked(localized(
                                      QStringLiteral("Computers nearby cannot be found or find this one: the Avahi "
                                                     "daemon is not running. Install it with “sudo apt install "
                                                     "avahi-daemon”.")))
                                : pseudoMarked(localized(QStringLiteral("This computer could not be announced on the "
                                                                        "local network: %1")))
                                      .arg(detail));
        });
        QObject::connect(backend, &ServiceBrowserBackend::found, this, [this](const AnnouncedService& service) {
            // Repeats are dropped, so the list is reported again only when it has changed.
            if (service.type != kServiceType || services_.contains(service))
                return;
            services_.append(service);
            report();
        });
        QObject::connect(backend, &ServiceBrowserBackend::removed, this, [this](const AnnouncedService& service) {
            if (services_.removeAll(service) > 0)
                report();
        });
        QObject::connect(backend, &ServiceBrowserBackend::resolved, this,
                         [this](quint64 id, const AnnouncedService&, const QString&, const QString& address,
                                quint16 port) {
                             const QHostAddress host(address);
                             // An address that does not parse or a port of 0 counts as not found,
                             // just like a failed resolve.
                             answer(id, host.isNull() || port == 0 ? Located() : Located(Address{host, port}));
                         });
        QObject::connect(backend, &ServiceBrowserBackend::resolveFailed, this, [this](quint64 id) { answer(id, {}); });
        backend->announce(ownName(), kServiceType, QString(), server_->serverPort());
        backend->browse(kServiceType, QString());
    }

    void locate(const AnnouncedService& service, std::shared_ptr<QPromise<Located>> promise)
    {
        // No backend exists before begin() has made one or after end(). The promise is finished at
        // once, so the waiting coroutine goes on instead of hanging.
        if (!backend_) {
            promise->addResult(Located());
            promise->finish();
            return;
        }
        const quint64 id = ++lastId_;
        // Stored before resolve() is called, so that an answer given during the call already finds
        // its promise. Ids count up from 1, and answers may come in any order.
        locating_.emplace(id, std::move(promise));
        backend_->resolve(id, service, kResolveTimeoutMs);
    }

    QString ownName() const
    {
        std::lock_guard guard(lock_);
        return ownName_;
    }
    quint16 port() const
    {
        std::lock_guard guard(lock_);
        return port_;
    }

    // Runs on the node's thread before it ends, so that the server and the
    // backend go where they were made.
    void end()
    {
        // Lookups still open get an empty result, which their callers see as unreachable. The map
        // is cleared before the backend goes, so a late answer finds no promise to finish twice.
        for (auto& [id, promise] : locating_) {
            promise->addResult(Located());
            promise->finish();
        }
        locating_.clear();
        backend_.reset();
        // The server was made without a parent, so nothing else deletes it.
        delete server_;
        server_ = nullptr;
    }

private:
    class Server : public QTcpServer {
    public:
        explicit Server(Worker& worker) : worker_(worker) {}

    protected:
        // Taking the raw descriptor here keeps QTcpServer from making a socket of its own for the
        // connection.
        void incomingConnection(qintptr descriptor) override { worker_.accept(descriptor); }

    private:
        Worker& worker_;
    };

    void accept(qintptr descriptor)
    {
        // The address is read before the descriptor is handed to the transport.
        const QHostAddress from = peerOf(descriptor);
        transferLog(QStringLiteral("node: connection from ") + from.toString());
        onChannel_(std::make_shared<Link>(std::make_unique<TcpTransport>(descriptor, clock_), from));
    }

    void report() { onNearby_(nearbyList(services_, ownName())); }

    void answer(quint64 id, const Located& located)
    {
        // An id that is no longer listed is ignored. Erasing the entry after its answer means each
        // promise is finished once.
        const auto found = locating_.find(id);
        if (found == locating_.end())
            return;
        found->second->addResult(located);
        found->second->finish();
        locating_.erase(found);
    }

    // Guards ownName_ and port_, which the readers use from other threads. The other fields are
    // used on the node's thread once it runs, and so need no lock.
    mutable std::mutex lock_;
    QString ownName_;
    quint16 port_ = 0;
    MakeBackend makeBackend_;
    std::shared_ptr<Clock> clock_;
    QHostAddress listenOn_;
    bool started_ = false;
    OnChannel onChannel_;
    OnNearby onNearby_;
    OnProblem onProblem_;
    Server* server_ = nullptr;
    std::unique_ptr<ServiceBrowserBackend> backend_;
    QList<AnnouncedService> services_; // in the order found
    std::map<quint64, std::shared_ptr<QPromise<Located>>> locating_;
    quint64 lastId_ = 0;
};

TransferNode::TransferNode(QString name, MakeBackend makeBackend, std::shared_ptr<Clock> clock, QHostAddress listenOn)
    : worker_(std::make_shared<Worker>(std::move(name), std::move(makeBackend), std::move(clock), std::move(listenOn)))
{
    thread_.setObjectName(QStringLiteral("direct.transfer.node"));
    // Moved before the thread starts, while the Worker still belongs to the calling thread, as Qt
    // requires.
    worker_->moveToThread(&thread_);
    thread_.start();
}

TransferNode::~TransferNode()
{
    // Blocks until end() has run, so the thread is not told to quit with the server and backend
    // alive. It must not be called from the node's own thread, where the blocking call would wait
    // for itself.
    QMetaObject::invokeMethod(worker_.get(), [worker = worker_.get()] { worker->end(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void TransferNode::start(OnChannel onChannel, OnNearby onNearby, OnProblem onProblem)
{
    // Returns at once; a failure to listen arrives later through onProblem, on the node's thread.
    QMetaObject::invokeMethod(
        worker_.get(),
        [worker = worker_.get(), onChannel = std::move(onChannel), onNearby = std::move(onNearby),
         onProblem = std::move(onProblem)]() mutable {
            worker->begin(std::move(onChannel), std::move(onNearby), std::move(onProblem));
        },
        Qt::QueuedConnection);
}

QCoro::Task<TransferNode::Address> TransferNode::locate(Nearby nearby)
{
    // Shared because a QPromise cannot be copied, while this coroutine, the queued call and the
    // Worker's map all hold it.
    auto promise = std::make_shared<QPromise<Located>>();
    promise->start();
    QFuture<Located> answered = promise->future();
    QMetaObject::invokeMethod(
        worker_.get(), [worker = worker_.get(), service = nearby.endpoint, promise] { worker->locate(service, promise); },
        Qt::QueuedConnection);
    const Located located = co_await answered;
    if (!located) {
        transferLog(QStringLiteral("node: could not resolve ") + nearby.name);
        throw Failure::unreachable();
    }
    co_return *located;
}

QString TransferNode::ownName() const
{
    return worker_->ownName();
}

quint16 TransferNode::port() const
{
    return worker_->port();
}

QList<TransferNode::Nearby> TransferNode::nearbyList(const QList<AnnouncedService>& services, const QString& ownName)
{
    QList<Nearby> list;
    for (const AnnouncedService& service : services) {
        if (service.name == ownName)
            continue;
        // Services alike in name, type and domain make one entry. The first found stays, and its
        // endpoint is the one locate() will resolve.
        const bool seen = std::any_of(list.cbegin(), list.cend(), [&](const Nearby& entry) {
            return entry.name == service.name && entry.endpoint.type == service.type
                   && entry.endpoint.domain == service.domain;
        });
        if (!seen)
            list.append({service.name, service});
    }
    // A stable sort keeps names that compare equal in the order they were found, so they do not
    // swap places between reports.
    std::stable_sort(list.begin(), list.end(), [](const Nearby& first, const Nearby& second) {
        return localizedStandardCompare(first.name, second.name) < 0;
    });
    return list;
}

} // namespace tarnwick::DirectTransfer
