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
// reduced-motion reader waited on until it has read it. Ends with the test.
class ReducedMotionDesktop {
public:
    // Empty once the program reads reduced motion; else why the test is to
    // be skipped (a portal that could not be published also fails it).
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
        if (!motion.isReduced())
            waitForSignal(&motion, &Motion::changed, std::chrono::seconds(2));
        if (!Motion::reduced())
            return "the shared reader was made on another bus before this test; run it on its own";
        return {};
    }

private:
    PrivateSessionBus bus_;
    PortalSettings portal_;
    ScopedEnvironment environment_;
};

} // namespace tarnwick::test
