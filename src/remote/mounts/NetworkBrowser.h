#pragma once

#include "remote/mounts/ServiceBrowserBackend.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace tarnwick {

// The file servers announced on the local network while the connect sheet's
// browse list is open: one row per server and scheme, sorted by name, each
// resolved to a host name the sheet can build an address from. Lives on the
// main thread; every backend answer is handled in a task of its own there,
// in the order the answers came, also after `stop`.
class NetworkBrowser : public QObject {
    Q_OBJECT
public:
    struct Server {
        QString name;
        QString scheme;
        std::optional<QString> host; // none until resolved, and when resolving fails
        // The scheme, "|" and the name: a machine offering SMB and AFP is two rows.
        QString identity() const { return scheme + u'|' + name; }
        friend bool operator==(const Server&, const Server&) = default;
    };

    // The service types searched, in "local.", and the scheme of each.
    static const QList<std::pair<QString, QString>>& serviceTypes();
    static constexpr int kResolveTimeoutMs = 4000;

    // Over the system's discovery daemon (Avahi) unless a backend is given.
    explicit NetworkBrowser(std::unique_ptr<ServiceBrowserBackend> backend = {}, QObject* parent = nullptr);
    ~NetworkBrowser() override;

    const QList<Server>& servers() const { return servers_; }
    bool isSearching() const { return isSearching_; }
    // The resolutions still awaited.
    qsizetype pendingCount() const { return pending_.size(); }

    // Clears the list and browses the four service types; nothing while a
    // search runs.
    void start();
    // Stops the browsers and drops the awaited resolutions; the list stays.
    void stop();

Q_SIGNALS:
    void serversChanged();
    void isSearchingChanged();

private:
    void onFound(const AnnouncedService& service);
    void onRemoved(const AnnouncedService& service);
    void onResolved(quint64 id, const AnnouncedService& service, const QString& host);
    void onResolveFailed(quint64 id);
    QString schemeOf(const QString& type) const;
    void setServers(QList<Server> servers);
    void setSearching(bool searching);

    std::unique_ptr<ServiceBrowserBackend> backend_;
    QList<Server> servers_;
    bool isSearching_ = false;
    QHash<quint64, AnnouncedService> pending_;
    QHash<QString, QString> schemeByType_;
    quint64 nextResolution_ = 1;
};

} // namespace tarnwick
