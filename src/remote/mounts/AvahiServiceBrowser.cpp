#include "remote/mounts/AvahiServiceBrowser.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tarnwick {
namespace {

const QString kServer = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kBrowser = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
constexpr int kUnspecified = -1; // any interface, any protocol

// Avahi's names carry no final dot.
QString withoutFinalDot(const QString& text) { return text.endsWith(u'.') ? text.chopped(1) : text; }

} // namespace

const QString AvahiServiceBrowser::kService = QStringLiteral("org.freedesktop.Avahi");

AvahiServiceBrowser::AvahiServiceBrowser(QDBusConnection bus, QObject* parent)
    : ServiceBrowserBackend(parent), bus_(std::move(bus))
{
    bus_.connect(kService, QString(), kBrowser, QStringLiteral("ItemNew"), this,
                 SLOT(onItemNew(int, int, QString, QString, QString, uint)));
    bus_.connect(kService, QString(), kBrowser, QStringLiteral("ItemRemove"), this,
                 SLOT(onItemRemove(int, int, QString, QString, QString, uint)));
}

AvahiServiceBrowser::~AvahiServiceBrowser() { freeBrowsers(); }

void AvahiServiceBrowser::browse(const QString& type, const QString& domain)
{
    types_.insert(withoutFinalDot(type));
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kServer,
                                                       QStringLiteral("ServiceBrowserNew"));
    call << kUnspecified << kUnspecified << withoutFinalDot(type) << withoutFinalDot(domain) << 0u;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *done;
        if (reply.isError())
            return;
        // A browser made after a stop is freed at once.
        if (types_.isEmpty())
            bus_.asyncCall(QDBusMessage::createMethodCall(kService, reply.value().path(), kBrowser, QStringLiteral("Free")));
        else
            browsers_.append(reply.value().path());
    });
}

void AvahiServiceBrowser::stopBrowsing()
{
    types_.clear();
    freeBrowsers();
}

void AvahiServiceBrowser::freeBrowsers()
{
    for (const QString& path : std::as_const(browsers_))
        bus_.asyncCall(QDBusMessage::createMethodCall(kService, path, kBrowser, QStringLiteral("Free")));
    browsers_.clear();
}

void AvahiServiceBrowser::resolve(quint64 id, const AnnouncedService& service, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kServer,
                                                       QStringLiteral("ResolveService"));
    call << service.interface << service.protocol << service.name << service.type << service.domain << kUnspecified
         << 0u;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, id, service](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() < 6) {
            Q_EMIT resolveFailed(id);
            return;
        }
        Q_EMIT resolved(id, service, reply.arguments().at(5).toString());
    });
}

void AvahiServiceBrowser::onItemNew(int interface, int protocol, const QString& name, const QString& type,
                                    const QString& domain, uint)
{
    if (types_.contains(withoutFinalDot(type)))
        Q_EMIT found({name, type, domain, interface, protocol});
}

void AvahiServiceBrowser::onItemRemove(int interface, int protocol, const QString& name, const QString& type,
                                       const QString& domain, uint)
{
    if (types_.contains(withoutFinalDot(type)))
        Q_EMIT removed({name, type, domain, interface, protocol});
}

} // namespace tarnwick
