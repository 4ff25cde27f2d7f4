#pragma once

#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusVariant>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tarnwick::test {

// A stand-in for xdg-desktop-portal's Settings interface, published on a
// private bus. Read answers the way the portal does, its value wrapped in two
// variants; ReadOne answers the bare value, or fails as an unknown method
// like Debian 12's portal, which has only Read. A key it does not hold is
// refused with the portal's own "not found" error. Records the calls it
// answers.
class PortalSettings : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    bool hasReadOne = true;
    QStringList calls;

    void set(const QString& group, const QString& key, const QVariant& value) { values_[{group, key}] = value; }
    // Sets the value and announces it as the portal does.
    void change(const QString& group, const QString& key, const QVariant& value);
    // Takes the portal's name and path on a connection of `bus`.
    bool publish(PrivateSessionBus& bus);

public Q_SLOTS:
    QDBusVariant Read(const QString& group, const QString& key);
    QDBusVariant ReadOne(const QString& group, const QString& key);

Q_SIGNALS:
    void SettingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    QVariant value(const QString& group, const QString& key);

    QHash<QPair<QString, QString>, QVariant> values_;
};

} // namespace tarnwick::test
