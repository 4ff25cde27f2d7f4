#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariant>

namespace tarnwick {

// One value of the desktop's preferences as xdg-desktop-portal's Settings
// interface hands them out, a group and a key ("org.freedesktop.appearance"
// "color-scheme"). Reads with ReadOne and falls back to the older Read, whose
// value comes wrapped in two variants, when the portal lacks ReadOne; follows
// the portal's SettingChanged signal for that group and key. Answers arrive
// asynchronously: `answered` is emitted after every answer, whether or not
// the value moved. No portal, or one that does not know the key, answers an
// invalid value. Main thread only.
class PortalSetting : public QObject {
    Q_OBJECT
public:
    PortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent = nullptr);

    // The plain value of the last answer; invalid before the first.
    const QVariant& value() const { return value_; }
    // Asks the portal again.
    void refresh();

Q_SIGNALS:
    void answered(const QVariant& value);

public Q_SLOTS:
    // The portal's change signal; QtDBus delivers only to public slots.
    void settingChanged(const QDBusMessage& signal);

private:
    void read(const QString& method);
    void take(const QVariant& value);

    QDBusConnection bus_;
    const QString group_;
    const QString key_;
    QVariant value_;
};

} // namespace tarnwick
