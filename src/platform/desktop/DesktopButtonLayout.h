#pragma once

#include "platform/desktop/PortalSetting.h"
#include "platform/desktop/WindowButtonLayout.h"

#include <QObject>

#include <memory>

namespace tarnwick {

// The window-button layout of the desktop the program runs on, followed as
// it changes: on KDE Plasma (XDG_CURRENT_DESKTOP names KDE) kwinrc's, read
// when made; elsewhere GNOME's "button-layout" through xdg-desktop-portal's
// settings, which GNOME, its relatives and most portals hand out. Until an
// answer comes, and when none names a button, the standard layout. Main
// thread.
class DesktopButtonLayout : public QObject {
    Q_OBJECT
public:
    static DesktopButtonLayout& shared();

    DesktopButtonLayout(QDBusConnection bus, QObject* parent = nullptr);

    const WindowButtonLayout::Layout& layout() const { return layout_; }

Q_SIGNALS:
    void changed(const WindowButtonLayout::Layout& layout);

private:
    void take(const WindowButtonLayout::Layout& layout);

    WindowButtonLayout::Layout layout_ = WindowButtonLayout::standard();
    std::unique_ptr<PortalSetting> gnome_;
};

} // namespace tarnwick
