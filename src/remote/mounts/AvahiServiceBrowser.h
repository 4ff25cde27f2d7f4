#pragma once

#include "remote/mounts/ServiceBrowserBackend.h"

#include <QDBusConnection>
#include <QSet>
#include <QStringList>

namespace tarnwick {

// Service discovery through the Avahi daemon's D-Bus interface on the
// system bus. Every call is asynchronous; without a daemon nothing is found
// and nothing is reported.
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

    static const QString kService;

private Q_SLOTS:
    void onItemNew(int interface, int protocol, const QString& name, const QString& type, const QString& domain,
                   uint flags);
    void onItemRemove(int interface, int protocol, const QString& name, const QString& type, const QString& domain,
                      uint flags);

private:
    void freeBrowsers();

    QDBusConnection bus_;
    QSet<QString> types_;
    QStringList browsers_;
};

} // namespace tarnwick
