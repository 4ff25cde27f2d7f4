#include "ui/kit/Motion.h"

namespace tarnwick {

Motion& Motion::shared()
{
    static Motion* motion = new Motion(QDBusConnection::sessionBus());
    return *motion;
}

Motion::Motion(QDBusConnection bus, QObject* parent) : QObject(parent) { read(std::move(bus)); }

void Motion::read(QDBusConnection bus)
{
    // The old reader goes with its connections, so nothing it was still
    // waiting for is taken.
    delete setting_;
    setting_ = new PortalSetting(std::move(bus), QStringLiteral("org.gnome.desktop.interface"),
                                 QStringLiteral("enable-animations"), this);
    connect(setting_, &PortalSetting::answered, this, [this](const QVariant& value) {
        reduced_ = value.userType() == QMetaType::Bool && !value.toBool();
        Q_EMIT changed(reduced_);
    });
    setting_->refresh();
}

} // namespace tarnwick
