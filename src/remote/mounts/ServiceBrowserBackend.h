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

// Service discovery behind the network browser: browsers for service types
// and resolutions of found services. Every signal arrives on the thread the
// backend lives on (the main thread); nothing blocks it.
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

Q_SIGNALS:
    void found(const tarnwick::AnnouncedService& service);
    void removed(const tarnwick::AnnouncedService& service);
    void resolved(quint64 id, const tarnwick::AnnouncedService& service, const QString& host);
    void resolveFailed(quint64 id);
};

} // namespace tarnwick
