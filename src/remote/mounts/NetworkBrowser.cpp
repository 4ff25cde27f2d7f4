/*
 * Keeps a sorted list of the file servers a discovery backend announces, and fills in each one's
 * host name once it is resolved. `start` browses every service type; a found service becomes a row
 * without a host and is handed back to the backend for resolving under a fresh id. The answer
 * finds its row again by scheme and name, as the list may have changed meanwhile. Rows change
 * through `setServers` and the search flag through `setSearching`, which signal real changes only.
 */
#include "remote/mounts/NetworkBrowser.h"

#include "platform/text/LocalizedStandardCompare.h"
#include "remote/mounts/AvahiServiceBrowser.h"

#include <algorithm>

namespace tarnwick {
namespace {

// The domain of multicast DNS, written with the final dot of a fully qualified name.
const QString kDomain = QStringLiteral("local.");

// Avahi names types without the final dot the announcements carry.
QString typeKey(const QString& type) { return type.endsWith(u'.') ? type.chopped(1) : type; }

} // namespace

// Built once and shared, so the reference stays valid. WebDAV servers are announced for plain
// HTTP, hence "http".
const QList<std::pair<QString, QString>>& NetworkBrowser::serviceTypes()
{
    static const QList<std::pair<QString, QString>> types = {
        {QStringLiteral("_smb._tcp."), QStringLiteral("smb")},
        {QStringLiteral("_afpovertcp._tcp."), QStringLiteral("afp")},
        {QStringLiteral("_nfs._tcp."), QStringLiteral("nfs")},
        {QStringLiteral("_webdav._tcp."), QStringLiteral("http")},
    };
    return types;
}

NetworkBrowser::NetworkBrowser(std::unique_ptr<ServiceBrowserBackend> backend, QObject* parent)
    : QObject(parent), backend_(backend ? std::move(backend) : std::make_unique<AvahiServiceBrowser>())
{
    // Queued: each answer is its own task, even one a backend gives at once.
    connect(backend_.get(), &ServiceBrowserBackend::found, this, &NetworkBrowser::onFound, Qt::QueuedConnection);
    connect(backend_.get(), &ServiceBrowserBackend::removed, this, &NetworkBrowser::onRemoved, Qt::QueuedConnection);
    connect(backend_.get(), &ServiceBrowserBackend::resolved, this, &NetworkBrowser::onResolved, Qt::QueuedConnection);
    connect(backend_.get(), &ServiceBrowserBackend::resolveFailed, this, &NetworkBrowser::onResolveFailed,
            Qt::QueuedConnection);
}

NetworkBrowser::~NetworkBrowser()
{
    if (isSearching_)
        backend_->stopBrowsing();
}

void NetworkBrowser::start()
{
    if (isSearching_)
        return;
    setServers({});
    setSearching(true);
    // Keyed without the final dot, so "_smb._tcp." and "_smb._tcp" both find "smb".
    schemeByType_.clear();
    for (const auto& [type, scheme] : serviceTypes())
        schemeByType_.insert(typeKey(type), scheme);
    for (const auto& [type, scheme] : serviceTypes())
        backend_->browse(type, kDomain);
}

void NetworkBrowser::stop()
{
    backend_->stopBrowsing();
    pending_.clear();
    setSearching(false);
}

// A type that is not in the table counts as "smb".
QString NetworkBrowser::schemeOf(const QString& type) const
{
    return schemeByType_.value(typeKey(type), QStringLiteral("smb"));
}

void NetworkBrowser::onFound(const AnnouncedService& service)
{
    const Server found{service.name, schemeOf(service.type), std::nullopt};
    const QString identity = found.identity();
    // A service heard of again adds no second row and starts no second resolution.
    if (std::any_of(servers_.cbegin(), servers_.cend(), [&](const Server& server) { return server.identity() == identity; }))
        return;
    QList<Server> servers = servers_;
    servers.append(found);
    // Stable, so rows with equal names, such as one machine's SMB and AFP, keep the order they
    // were found in.
    std::stable_sort(servers.begin(), servers.end(), [](const Server& a, const Server& b) {
        return localizedStandardCompare(a.name, b.name) < 0;
    });
    setServers(std::move(servers));
    const quint64 id = nextResolution_++;
    pending_.insert(id, service);
    backend_->resolve(id, service, kResolveTimeoutMs);
}

void NetworkBrowser::onRemoved(const AnnouncedService& service)
{
    QList<Server> servers = servers_;
    servers.removeIf([&](const Server& server) { return server.name == service.name; });
    setServers(std::move(servers));
}

void NetworkBrowser::onResolved(quint64 id, const AnnouncedService& service, const QString& host)
{
    pending_.remove(id);
    // Strips dots from both ends: "nas.local." becomes "nas.local". A host of nothing but dots
    // leaves the row without one.
    qsizetype start = 0;
    qsizetype end = host.size();
    while (start < end && host[start] == u'.')
        ++start;
    while (end > start && host[end - 1] == u'.')
        --end;
    if (start == end)
        return;
    // Must match the form `Server::identity` builds, or no row is ever found.
    const QString identity = schemeOf(service.type) + u'|' + service.name;
    QList<Server> servers = servers_;
    const auto server = std::find_if(servers.begin(), servers.end(),
                                     [&](const Server& each) { return each.identity() == identity; });
    // The row may have been removed while the host was being resolved.
    if (server == servers.end())
        return;
    server->host = host.mid(start, end - start);
    setServers(std::move(servers));
}

void NetworkBrowser::onResolveFailed(quint64 id) { pending_.remove(id); }

// Compares whole rows, so a newly resolved host also counts as a change. The list is replaced
// before the signal, so listeners already read the new one.
void NetworkBrowser::setServers(QList<Server> servers)
{
    if (servers == servers_)
        return;
    servers_ = std::move(servers);
    Q_EMIT serversChanged();
}

void NetworkBrowser::setSearching(bool searching)
{
    if (searching == isSearching_)
        return;
    isSearching_ = searching;
    Q_EMIT isSearchingChanged();
}

} // namespace tarnwick
