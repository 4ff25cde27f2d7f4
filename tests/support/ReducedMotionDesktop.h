#pragma once

#include "support/EventLoop.h"
#include "support/PortalSettings.h"
#include "support/ScopedEnvironment.h"
#include "ui/kit/Motion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace tarnwick::test {

// A desktop that turned animations off: a private session bus, made the
// process's own, whose portal stand-in says so, and the program's shared
// reduced-motion reader turned to it and waited on until it has read it.
// Ends with the test; the shared reader then reads the session bus again.
class ReducedMotionDesktop {
public:
    ReducedMotionDesktop() = default;
    ReducedMotionDesktop(const ReducedMotionDesktop&) = delete;
    ReducedMotionDesktop& operator=(const ReducedMotionDesktop&) = delete;

    // Empty once the program reads reduced motion; else why the test is to
    // be skipped (a portal that could not be published, or a reader that
    // never read it, also fails it).
    std::string start()
    {
        if (!bus_.start())
            return "dbus-daemon could not be started; install the dbus package";
        portal_.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
        if (!portal_.publish(bus_)) {
            ADD_FAILURE() << "the portal stand-in could not be published";
            return "no portal";
        }
        environment_.set("DBUS_SESSION_BUS_ADDRESS", bus_.address().toUtf8());
        Motion& motion = Motion::shared();
        motion.read(bus_.connect(QStringLiteral("reduced-motion")));
        reading_ = true;
        if (!spinUntil([&motion] { return motion.isReduced(); })) {
            ADD_FAILURE() << "the shared reader did not read the private desktop";
            return "no answer";
        }
        return {};
    }

    // The shared reader outlives the test: the desktop turns animations back
    // on before its bus goes, so later cases of the same run move again, and
    // the reader lets go of the bus.
    ~ReducedMotionDesktop()
    {
        if (!reading_)
            return;
        Motion& motion = Motion::shared();
        portal_.change(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), true);
        EXPECT_TRUE(spinUntil([&motion] { return !motion.isReduced(); }))
            << "animations stay off for the rest of the run";
        motion.read(QDBusConnection::sessionBus());
    }

private:
    PrivateSessionBus bus_;
    PortalSettings portal_;
    ScopedEnvironment environment_;
    // Whether the shared reader reads this desktop.
    bool reading_ = false;
};

} // namespace tarnwick::test
