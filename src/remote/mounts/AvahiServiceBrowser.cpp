#include "remote/mounts/AvahiServiceBrowser.h"

#include "platform/bus/BusSignal.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace tarnwick {
namespace {

const QString kServer = QStringLiteral("org.freedesktop.Avahi.Server");
const QString kBrowser = QStringLiteral("org.freedesktop.Avahi.ServiceBrowser");
const QString kGroup = QStringLiteral("org.freedesktop.Avahi.EntryGroup");
// Entry group states.
constexpr int kEstablished = 2;
constexpr int kCollision = 3;
constexpr int kFailure = 4;
constexpr int kUnspecified = -1; // any interface, any protocol

// Avahi's names carry no final dot.
QString withoutFinalDot(const QString& text) { return text.endsWith(u'.') ? text.chopped(1) : text; }

} // namespace

const QString AvahiServiceBrowser::kService = QStringLiteral("org.freedesktop.Avahi");

AvahiServiceBrowser::AvahiServiceBrowser(QDBusConnection bus, QObject* parent)
    : ServiceBrowserBackend(parent), bus_(std::move(bus))
{
    connectBusSignal(bus_, kService, QString(), kBrowser, QStringLiteral("ItemNew"), this,
                     SLOT(onItemNew(int, int, QString, QString, QString, uint)));
    connectBusSignal(bus_, kService, QString(), kBrowser, QStringLiteral("ItemRemove"), this,
                     SLOT(onItemRemove(int, int, QString, QString, QString, uint)));
    connectBusSignal(bus_, kService, QString(), kGroup, QStringLiteral("StateChanged"), this,
                     SLOT(onGroupState(int, QString, QDBusMessage)));
}

AvahiServiceBrowser::~AvahiServiceBrowser()
{
    freeBrowsers();
    // The daemon withdraws a group when its client leaves the bus too; this
    // withdraws it when only the backend goes.
    if (announcement_ && !announcement_->group.isEmpty())
        bus_.asyncCall(QDBusMessage::createMethodCall(kService, announcement_->group, kGroup, QStringLiteral("Free")));
}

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
    // Without a bus a call's watcher never finishes: answer from the loop.
    if (!bus_.isConnected()) {
        QMetaObject::invokeMethod(this, [this, id] { Q_EMIT resolveFailed(id); }, Qt::QueuedConnection);
        return;
    }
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
        const QList<QVariant> values = reply.arguments();
        Q_EMIT resolved(id, service, values.at(5).toString(), values.size() > 8 ? values.at(7).toString() : QString(),
                        values.size() > 8 ? quint16(values.at(8).toUInt()) : 0);
    });
}

void AvahiServiceBrowser::announce(const QString& name, const QString& type, const QString& domain, quint16 port)
{
    if (announcement_)
        return;
    announcement_ = Announcement{name, withoutFinalDot(type), withoutFinalDot(domain), port, {}};
    if (!bus_.isConnected()) {
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT announceFailed(true, bus_.lastError().message()); }, Qt::QueuedConnection);
        return;
    }
    const QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kServer,
                                                             QStringLiteral("EntryGroupNew"));
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *done;
        if (reply.isError()) {
            failAnnouncing(reply.error());
            return;
        }
        announcement_->group = reply.value().path();
        addService(announcement_->name);
    });
}

void AvahiServiceBrowser::addService(const QString& name)
{
    announcement_->name = name;
    QDBusArgument noText;
    noText.beginArray(QMetaType::fromType<QByteArray>());
    noText.endArray();
    QDBusMessage add = QDBusMessage::createMethodCall(kService, announcement_->group, kGroup, QStringLiteral("AddService"));
    add << kUnspecified << kUnspecified << 0u << name << announcement_->type << announcement_->domain << QString()
        << QVariant::fromValue(announcement_->port) << QVariant::fromValue(noText);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(add), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        if (done->isError()) {
            failAnnouncing(done->error());
            return;
        }
        auto* committed = new QDBusPendingCallWatcher(
            bus_.asyncCall(QDBusMessage::createMethodCall(kService, announcement_->group, kGroup, QStringLiteral("Commit"))),
            this);
        connect(committed, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* commit) {
            commit->deleteLater();
            announcement_->renaming = false;
            if (commit->isError())
                failAnnouncing(commit->error());
        });
    });
}

void AvahiServiceBrowser::onGroupState(int state, const QString& error, const QDBusMessage& message)
{
    if (!announcement_ || message.path() != announcement_->group)
        return;
    if (state == kEstablished) {
        Q_EMIT announced(announcement_->name);
    } else if (state == kFailure) {
        Q_EMIT announceFailed(false, error);
    } else if (state == kCollision && !announcement_->renaming) {
        // The daemon may tell of one collision more than once; a second
        // rename would withdraw the name the first one just took.
        announcement_->renaming = true;
        QDBusMessage call = QDBusMessage::createMethodCall(kService, QStringLiteral("/"), kServer,
                                                           QStringLiteral("GetAlternativeServiceName"));
        call << announcement_->name;
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
            done->deleteLater();
            const QDBusPendingReply<QString> alternative = *done;
            if (alternative.isError()) {
                failAnnouncing(alternative.error());
                return;
            }
            bus_.asyncCall(QDBusMessage::createMethodCall(kService, announcement_->group, kGroup, QStringLiteral("Reset")));
            addService(alternative.value());
        });
    }
}

void AvahiServiceBrowser::failAnnouncing(const QDBusError& error)
{
    const bool noDaemon = error.type() == QDBusError::ServiceUnknown || error.type() == QDBusError::NoServer
                          || error.type() == QDBusError::Disconnected;
    Q_EMIT announceFailed(noDaemon, error.message());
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
