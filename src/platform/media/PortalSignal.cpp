#include "platform/media/PortalSignal.h"

#include "platform/bus/BusSignal.h"

#include <QCoroSignal>
#include <QPointer>

namespace tarnwick {

const QString PortalSignal::portalService = QStringLiteral("org.freedesktop.portal.Desktop");

PortalSignal::PortalSignal(QDBusConnection bus, QString path, QString interface, QString name, QObject* parent)
    : QObject(parent),
      bus_(std::move(bus)),
      path_(std::move(path)),
      interface_(std::move(interface)),
      name_(std::move(name)),
      leaving_(portalService, bus_, QDBusServiceWatcher::WatchForUnregistration)
{
    connect(&leaving_, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        take(QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.ServiceUnknown"),
                                       QStringLiteral("The portal left the bus")));
    });
    listen();
}

void PortalSignal::listen()
{
    connectBusSignal(bus_, portalService, path_, interface_, name_, this, SLOT(take(QDBusMessage)));
}

void PortalSignal::unlisten()
{
    if (bus_.isConnected())
        bus_.disconnect(portalService, path_, interface_, name_, this, SLOT(take(QDBusMessage)));
}

void PortalSignal::follow(const QString& path)
{
    if (path == path_)
        return;
    unlisten();
    path_ = path;
    listen();
}

void PortalSignal::take(const QDBusMessage& message)
{
    if (kept_)
        return;
    kept_ = message;
    Q_EMIT arrived();
}

QCoro::Task<std::optional<QDBusMessage>> PortalSignal::next(std::chrono::milliseconds deadline)
{
    const QPointer<PortalSignal> self(this);
    if (!kept_ && !bus_.isConnected())
        take(QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.Disconnected"),
                                       QStringLiteral("The bus is gone")));
    if (!kept_)
        co_await qCoro(this, &PortalSignal::arrived, deadline);
    if (!self)
        co_return std::nullopt;
    co_return std::exchange(kept_, std::nullopt);
}

} // namespace tarnwick
