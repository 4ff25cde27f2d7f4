/*
 * Reads one setting of the desktop portal asynchronously and keeps its last plain value. Replies
 * and change signals both end in take(), which unwraps the value, stores it and emits it, so
 * listeners get one form whatever the source. The constructor only connects the signal; the first
 * read waits for refresh().
 */
#include "platform/desktop/PortalSetting.h"

#include "platform/bus/BusSignal.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace tarnwick {
namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// Peels variants off until a plain value is left: Read wraps the setting
// twice, ReadOne and the change signal once.
QVariant unwrapped(QVariant value)
{
    while (value.canConvert<QDBusVariant>() && value.userType() == qMetaTypeId<QDBusVariant>())
        value = qvariant_cast<QDBusVariant>(value).variant();
    // A nested variant can also arrive still marshalled, as a QDBusArgument; the inner one is
    // pulled out and peeled in turn.
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        QDBusVariant inner;
        qvariant_cast<QDBusArgument>(value) >> inner;
        return unwrapped(inner.variant());
    }
    return value;
}

} // namespace

PortalSetting::PortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), group_(std::move(group)), key_(std::move(key))
{
    connectBusSignal(bus_, kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                     SLOT(settingChanged(QDBusMessage)));
}

void PortalSetting::refresh() { read(QStringLiteral("ReadOne")); }

void PortalSetting::read(const QString& method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
    call << group_ << key_;
    // Parented to this object, so a watcher still pending is destroyed with it.
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, method] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        // The test of the method name ends the retry: a portal that knows neither method is asked
        // with ReadOne, then with Read, and then gives an invalid value.
        if (reply.isError() && reply.error().type() == QDBusError::UnknownMethod && method != u"Read") {
            read(QStringLiteral("Read"));
            return;
        }
        take(reply.isError() ? QVariant() : reply.argumentAt(0));
    });
}

void PortalSetting::settingChanged(const QDBusMessage& signal)
{
    const QList<QVariant> arguments = signal.arguments();
    // The signal tells of other settings too, so group and key must both match.
    if (arguments.size() == 3 && arguments[0].toString() == group_ && arguments[1].toString() == key_)
        take(arguments[2]);
}

void PortalSetting::take(const QVariant& value)
{
    value_ = unwrapped(value);
    Q_EMIT answered(value_);
}

} // namespace tarnwick
