#pragma once

#include "platform/desktop/PortalSetting.h"

#include <QDBusConnection>
#include <QObject>

namespace tarnwick {

// Whether the desktop prefers dark, as the xdg-desktop-portal Settings
// interface says (`org.freedesktop.appearance` `color-scheme`: 1 is dark,
// anything else light). No portal, or a portal that cannot tell, means
// light. Read and followed through PortalSetting: `changed` is emitted after
// every answer, whether or not the value moved. Main thread only.
class DesktopColorScheme : public QObject {
    Q_OBJECT
public:
    // The scheme on the session bus, created on first use.
    static DesktopColorScheme& shared();

    explicit DesktopColorScheme(QDBusConnection bus, QObject* parent = nullptr);

    bool isDark() const { return dark_; }
    // Asks the portal again.
    void refresh() { setting_.refresh(); }

Q_SIGNALS:
    void changed(bool dark);

private:
    PortalSetting setting_;
    bool dark_ = false;
};

} // namespace tarnwick
