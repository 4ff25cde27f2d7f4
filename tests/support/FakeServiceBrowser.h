#pragma once

#include "remote/mounts/ServiceBrowserBackend.h"

#include <QList>
#include <QStringList>

#include <utility>

namespace tarnwick::test {

// Records what a network browser asks the discovery daemon for; the test
// plays the daemon's answers through the backend's signals.
class FakeServiceBrowser final : public ServiceBrowserBackend {
public:
    void browse(const QString& type, const QString& domain) override { browsed.append(type + u' ' + domain); }
    void stopBrowsing() override { ++stops; }
    void resolve(quint64 id, const AnnouncedService& service, int timeoutMs) override
    {
        resolutions.append({id, service});
        timeouts.append(timeoutMs);
    }
    void announce(const QString& name, const QString& type, const QString& domain, quint16 port) override
    {
        announcements.append(name + u' ' + type + u' ' + domain + u' ' + QString::number(port));
    }

    QStringList browsed;
    int stops = 0;
    QList<std::pair<quint64, AnnouncedService>> resolutions;
    QList<int> timeouts;
    QStringList announcements;
};

} // namespace tarnwick::test
