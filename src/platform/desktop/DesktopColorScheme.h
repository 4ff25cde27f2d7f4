#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>

namespace tarnwick {

// Whether the desktop prefers dark, as the xdg-desktop-portal Settings
// interface says (`org.freedesktop.appearance` `color-scheme`: 1 is dark,
// anything else light). No portal, or a portal that cannot tell, means
// light. Reads with ReadOne and falls back to the older Read, whose value
// comes wrapped in two variants, when the portal lacks ReadOne; follows the
// portal's SettingChanged signal. Answers arrive asynchronously: `changed`
// is emitted after every answer, whether or not the value moved.
// Main thread only.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    // The scheme on the session bus, created on first use.
    static DesktopColorScheme& shared();

    explicit DesktopColorScheme(QDBusConnection bus, QObject* parent = nullptr);

    bool isDark() const { return dark_; }
    // Asks the portal again.
    void refresh();

Q_SIGNALS:
    void changed(bool dark);

public Q_SLOTS:
    // The portal's change signal; QtDBus delivers only to public slots.
    void settingChanged(const QDBusMessage& signal);

private:
    void read(const QString& method);
    void take(const QVariant& value);

    QDBusConnection bus_;
    bool dark_ = false;
};

} // namespace tarnwick
