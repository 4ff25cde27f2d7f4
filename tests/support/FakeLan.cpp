/*
 * Plays a discovery daemon in memory for the transfer nodes of one test. Each backend joins the
 * shared object when constructed, passes its requests to it and leaves when destroyed. One mutex
 * guards the lists and counters, while answers travel back as queued calls that emit signals on
 * the backend's own thread. The shared object must outlive its backends and the factory it hands
 * out, because both refer to it directly.
 */
#include "support/FakeLan.h"

#include <QMetaObject>

#include <algorithm>

namespace tarnwick::DirectTransfer::test {

AnnouncedService lanService(const QString& name)
{
    return {name, TransferNode::kServiceType, QStringLiteral("local"), 2, 0};
}

class FakeLan::Backend : public ServiceBrowserBackend {
public:
    explicit Backend(FakeLan& lan) : lan_(lan) { lan_.join(this); }
    ~Backend() override { lan_.leave(this); }

    void browse(const QString& type, const QString&) override
    {
        // Other service types are ignored: they get no answer and do not raise the browse count.
        if (type == TransferNode::kServiceType)
            lan_.browse(this);
    }
    void stopBrowsing() override {}
    void resolve(quint64 id, const AnnouncedService& service, int) override
    {
        // The port is looked up at the time of the request and copied into the queued call, so
        // removing the service afterwards does not change this answer.
        const std::optional<quint16> port = lan_.portOf(service.name);
        QMetaObject::invokeMethod(
            this,
            [this, id, service, port] {
                if (port)
                    Q_EMIT resolved(id, service, QStringLiteral("peer.local"), QStringLiteral("127.0.0.1"), *port);
                else
                    Q_EMIT resolveFailed(id);
            },
            Qt::QueuedConnection);
    }
    void announce(const QString& name, const QString&, const QString&, quint16 port) override
    {
        // Read without the lock, since the value is set at construction and not changed
        // afterwards.
        if (!lan_.daemon_) {
            QMetaObject::invokeMethod(
                this,
                [this] { Q_EMIT announceFailed(true, QStringLiteral("The name org.freedesktop.Avahi was not provided")); },
                Qt::QueuedConnection);
            return;
        }
        const QString registered = lan_.announce(name, port);
        QMetaObject::invokeMethod(this, [this, registered] { Q_EMIT announced(registered); }, Qt::QueuedConnection);
    }

    // From any thread: the signal goes out on the backend's own.
    void tell(const AnnouncedService& service, bool isFound)
    {
        // With the backend as context, Qt drops the call if the backend is destroyed before it is
        // delivered.
        QMetaObject::invokeMethod(
            this,
            [this, service, isFound] {
                if (isFound)
                    Q_EMIT found(service);
                else
                    Q_EMIT removed(service);
            },
            Qt::QueuedConnection);
    }

private:
    FakeLan& lan_;
};

TransferNode::MakeBackend FakeLan::backends()
{
    return [this] { return std::make_unique<Backend>(*this); };
}

void FakeLan::join(Backend* backend)
{
    std::lock_guard guard(lock_);
    backends_.append(backend);
}

void FakeLan::leave(Backend* backend)
{
    // Taking the lock here makes a backend's destructor wait for a running tellAll or browse,
    // which still use its pointer.
    std::lock_guard guard(lock_);
    backends_.removeAll(backend);
}

QString FakeLan::announce(const QString& name, quint16 port)
{
    QString registered = name;
    AnnouncedService service;
    {
        // The lock covers both the search for a free name and the append, so two threads cannot
        // take the same name. It is released before tellAll, which locks the same non-recursive
        // mutex.
        std::lock_guard guard(lock_);
        ++announcements_;
        const auto taken = [&](const QString& candidate) {
            return std::any_of(announced_.cbegin(), announced_.cend(),
                               [&](const Announced& entry) { return entry.service.name == candidate; });
        };
        // With "desk" taken, the next becomes "desk #2", and the one after that "desk #3".
        for (int number = 2; taken(registered); ++number)
            registered = name + QStringLiteral(" #%1").arg(number);
        service = lanService(registered);
        announced_.append({service, port});
    }
    tellAll(service, true);
    return registered;
}

void FakeLan::add(const QString& name, quint16 port)
{
    {
        std::lock_guard guard(lock_);
        // Unlike announce, this neither renames a duplicate nor counts as an announcement; portOf
        // answers with the first entry of that name.
        announced_.append({lanService(name), port});
    }
    tellAll(lanService(name), true);
}

void FakeLan::remove(const QString& name)
{
    {
        std::lock_guard guard(lock_);
        announced_.removeIf([&](const Announced& entry) { return entry.service.name == name; });
    }
    // Sent even when no entry had the name.
    tellAll(lanService(name), false);
}

void FakeLan::browse(Backend* backend)
{
    std::lock_guard guard(lock_);
    ++browses_;
    for (const Announced& entry : std::as_const(announced_))
        backend->tell(entry.service, true);
}

void FakeLan::tellAll(const AnnouncedService& service, bool found)
{
    // Holding the lock during the loop is fine because tell only posts a call; no signal handler
    // runs here. Every joined backend is told, including the one that announced and those that
    // have not browsed.
    std::lock_guard guard(lock_);
    for (Backend* backend : std::as_const(backends_))
        backend->tell(service, found);
}

std::optional<quint16> FakeLan::portOf(const QString& name) const
{
    std::lock_guard guard(lock_);
    for (const Announced& entry : announced_)
        if (entry.service.name == name)
            return entry.port;
    return std::nullopt;
}

int FakeLan::announcements() const
{
    std::lock_guard guard(lock_);
    return announcements_;
}

int FakeLan::browses() const
{
    std::lock_guard guard(lock_);
    return browses_;
}

} // namespace tarnwick::DirectTransfer::test
