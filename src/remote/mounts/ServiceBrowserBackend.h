#pragma once

#include <QObject>
#include <QString>

namespace tarnwick {

// One service announced on the local network, as the discovery daemon names
// it: the instance name, its type ("_smb._tcp") and domain, and the network
// interface and protocol it was seen on (the same service may be seen on
// several).
struct AnnouncedService {
    QString name;
    QString type;
    QString domain;
    int interface = -1;
    int protocol = -1;
    friend bool operator==(const AnnouncedService&, const AnnouncedService&) = default;
};

// Service discovery behind the network browser and the direct-transfer
// node: browsers for service types, resolutions of found services, and one
// announcement of this computer's own service. Every signal arrives on the
// thread the backend lives on; nothing blocks it.
class ServiceBrowserBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a browser for `type` in `domain`. A browser that cannot start
    // reports nothing.
    virtual void browse(const QString& type, const QString& domain) = 0;
    // Stops every browser; resolutions under way may still answer.
    virtual void stopBrowsing() = 0;
    // Asks for the host name of `service`, answered by `resolved` or
    // `resolveFailed` with `id` within `timeoutMs`.
    virtual void resolve(quint64 id, const AnnouncedService& service, int timeoutMs) = 0;
    // Announces a service of `type` in `domain` (empty: the default) on
    // `port`, without TXT records, under `name` or, when another computer
    // holds that name, under the daemon's alternative: `announced` tells
    // each name registered, `announceFailed` why none could be (with
    // `noDaemon` when no discovery daemon answers). Later calls do nothing.
    virtual void announce(const QString& name, const QString& type, const QString& domain, quint16 port) = 0;

Q_SIGNALS:
    void found(const tarnwick::AnnouncedService& service);
    void removed(const tarnwick::AnnouncedService& service);
    // The service's host name and its first address (text) and port.
    void resolved(quint64 id, const tarnwick::AnnouncedService& service, const QString& host,
                  const QString& address = QString(), quint16 port = 0);
    void resolveFailed(quint64 id);
    void announced(const QString& name);
    void announceFailed(bool noDaemon, const QString& detail);
};

} // namespace tarnwick
