#pragma once

#include "remote/mounts/ServiceBrowserBackend.h"

#include <QDBusConnection>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class QDBusError;
class QDBusMessage;

namespace tarnwick {

// Service discovery through the Avahi daemon's D-Bus interface on the
// system bus. Every call is asynchronous; without a daemon nothing is found
// and nothing is reported, except that an announcement fails.
//
// The announcement is one entry group: its service is added and committed;
// a collision resets the group and adds the service again under the name
// the daemon offers instead, as often as another computer holds a name.
//
// The browsers' signals are subscribed to before any browser exists, on
// every path, because Avahi may announce what it already knows before the
// call that made the browser has answered; they are told apart by their
// service type.
class AvahiServiceBrowser final : public ServiceBrowserBackend {
    Q_OBJECT
public:
    explicit AvahiServiceBrowser(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~AvahiServiceBrowser() override;

    void browse(const QString& type, const QString& domain) override;
    void stopBrowsing() override;
    void resolve(quint64 id, const AnnouncedService& service, int timeoutMs) override;
    void announce(const QString& name, const QString& type, const QString& domain, quint16 port) override;

    static const QString kService;

private Q_SLOTS:
    void onItemNew(int interface, int protocol, const QString& name, const QString& type, const QString& domain,
                   uint flags);
    void onItemRemove(int interface, int protocol, const QString& name, const QString& type, const QString& domain,
                      uint flags);
    void onGroupState(int state, const QString& error, const QDBusMessage& message);

private:
    void freeBrowsers();
    // Adds the service under `name` to the group and commits it.
    void addService(const QString& name);
    void failAnnouncing(const QDBusError& error);

    QDBusConnection bus_;
    QSet<QString> types_;
    QStringList browsers_;
    struct Announcement {
        QString name;
        QString type;
        QString domain;
        quint16 port = 0;
        QString group; // the entry group's object path, once made
        bool renaming = false; // from a collision until the new name is committed
    };
    std::optional<Announcement> announcement_;
};

} // namespace tarnwick
