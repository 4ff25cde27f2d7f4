#pragma once

#include "platform/desktop/PortalSetting.h"

#include <QDBusConnection>
#include <QObject>

namespace tarnwick {

// Whether the user asked the desktop for less motion: the desktop's
// `enable-animations` preference (`org.gnome.desktop.interface`), read
// through the portal's Settings like the colour scheme. Every animation of
// the views asks `Motion::reduced()` when it starts and, when it is true,
// jumps to its end. No portal, or a portal without the preference, leaves
// animations on; so does every answer that is not a plain false.
// Main thread only.
class Motion : public QObject {
    Q_OBJECT
public:
    // The program's answer: the shared reader's.
    static bool reduced() { return shared().isReduced(); }
    // The reader on the session bus, made and asked on first use.
    static Motion& shared();

    // A reader on `bus`, which asks the portal at once.
    explicit Motion(QDBusConnection bus, QObject* parent = nullptr);

    // Reads the desktop on `bus` from now on and asks it at once; answers
    // still on their way from the bus read before are dropped. Qt keeps the
    // session bus it first connected to for the whole process, so a desktop
    // that appears later (a test's private one) is reached only this way.
    void read(QDBusConnection bus);

    bool isReduced() const { return reduced_; }

Q_SIGNALS:
    // After every answer of the portal, whether or not the value moved.
    void changed(bool reduced);

private:
    PortalSetting* setting_ = nullptr;
    bool reduced_ = false;
};

} // namespace tarnwick
