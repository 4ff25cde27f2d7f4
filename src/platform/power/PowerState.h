#pragma once

#include <QByteArray>
#include <QDBusConnection>

#include <memory>

namespace tarnwick {

// Whether the computer asks background work to hold back: the power
// profile is the power saver (power-profiles-daemon's "ActiveProfile" on
// the system bus), or it runs hot (a thermal zone at or above one of its
// passive or critical trip points). A missing daemon, a bus that does not
// answer, or no readable zone count as neither.
//
// Contract: `read` blocks (a bus call of at most kBusTimeoutMs, a few small
// files): worker threads only, any number at once. Nothing throws.
class PowerState {
public:
    struct Reading {
        bool powerSaver = false;
        bool runningHot = false;
        friend bool operator==(const Reading&, const Reading&) = default;
    };

    static constexpr int kBusTimeoutMs = 2000;

    virtual ~PowerState();
    virtual Reading read() const = 0;

    // The reader of this computer: the system bus and /sys.
    static std::shared_ptr<const PowerState> system();
    // A reader over another bus and another sysfs tree.
    static std::shared_ptr<const PowerState> reader(QDBusConnection bus, QByteArray sysfsRoot);

    // Whether the daemon on the bus names "power-saver" as its profile.
    static bool powerSaver(const QDBusConnection& bus);
    // Whether a zone under <sysfsRoot>/class/thermal is at or above one of
    // its passive or critical trip points.
    static bool runningHot(const QByteArray& sysfsRoot);
};

} // namespace tarnwick
