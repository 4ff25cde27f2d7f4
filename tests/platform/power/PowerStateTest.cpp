/*
 * Checks when the machine counts as running hot and when its power saver counts as on. Heat is
 * read from a fake sysfs tree, built anew for each table row; the power saver comes from a fake
 * profiles daemon on a private D-Bus bus. A PowerState reader joins both in one Reading, power
 * saver first and heat second. The daemon has to be registered on the bus before a read can see
 * it.
 */
#include "platform/power/PowerState.h"

#include "support/EventLoop.h"
#include "support/FakeSysfs.h"
#include "support/PrivateSessionBus.h"
#include "support/TempFolder.h"

#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using Trips = QList<std::pair<QByteArray, QByteArray>>;

TEST(PowerStateTest, AZoneIsHotAtOrAbovePassiveOrCriticalTripPointsOnly)
{
    struct Zone {
        // Text as sysfs holds it, in thousandths of a degree Celsius: "80000" is 80 °C. An empty
        // one stands for a zone that cannot be read.
        QByteArray temperature;
        Trips trips;
    };
    struct Case {
        const char* what;
        QList<Zone> zones;
        bool hot;
    };
    // Reaching a point is enough: 80000 against 80000 is hot. 95000 is past its active and hot
    // points, yet neither kind counts, and a passive point of 0 is passed over although 40000 lies
    // above it. An unreadable zone does not end the search, so 70000 against 65000 still decides.
    const Case cases[] = {
        {"no thermal zones", {}, false},
        {"below both points", {{"50000", {{"passive", "80000"}, {"critical", "100000"}}}}, false},
        {"at the passive point", {{"80000", {{"passive", "80000"}, {"critical", "100000"}}}}, true},
        {"past the critical point only", {{"101000", {{"critical", "100000"}}}}, true},
        {"past hot and active points, which do not count", {{"95000", {{"active", "60000"}, {"hot", "90000"}}}},
         false},
        {"a trip point the firmware left at 0", {{"40000", {{"passive", "0"}}}}, false},
        {"an unreadable zone beside a hot one", {{"", {{"passive", "1"}}}, {"70000", {{"passive", "65000"}}}}, true},
    };
    for (const Case& c : cases) {
        // A fresh folder for each row keeps zones of an earlier row out of the count.
        test::TempFolder temp;
        test::FakeSysfs sysfs(temp);
        for (int zone = 0; zone < c.zones.size(); ++zone)
            sysfs.addThermalZone(zone, c.zones[zone].temperature, c.zones[zone].trips);
        EXPECT_EQ(PowerState::runningHot(sysfs.root()), c.hot) << c.what;
    }
}

// The profiles daemon as far as the reader asks it: one property.
class FakeProfiles : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "net.hadess.PowerProfiles")
    Q_PROPERTY(QString ActiveProfile READ activeProfile)
public:
    QString activeProfile() const { return profile; }
    // Changed directly and without a signal, so the reader only notices by asking the daemon again
    // at each read.
    QString profile = u"balanced"_s;
};

TEST(PowerStateTest, ThePowerSaverIsTheDaemonsActiveProfileAndNoDaemonIsNone)
{
    test::PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no private bus (scripts/install-deps installs dbus)";
    test::TempFolder temp;
    test::FakeSysfs sysfs(temp);
    // 90000 against 85000 is hot, which keeps the second field true in the readings below; only
    // the first one varies.
    sysfs.addThermalZone(0, "90000", {{"passive", "85000"}});
    const std::shared_ptr<const PowerState> state = PowerState::reader(bus.connect(u"reader"_s), sysfs.root());
    // The daemon's side answers on this thread, so the reader asks from
    // another one.
    const auto read = [&] {
        QFuture<PowerState::Reading> reading = QtConcurrent::run([&] { return state->read(); });
        // result() blocks, and a blocked thread could not answer for the daemon, so the loop runs
        // until the future is finished.
        EXPECT_TRUE(test::spinUntil([&] { return reading.isFinished(); }));
        return reading.result();
    };
    EXPECT_EQ(read(), (PowerState::Reading{false, true})) << "nobody holds the daemon's name";

    QDBusConnection daemonSide = bus.connect(u"profiles"_s);
    FakeProfiles profiles;
    ASSERT_TRUE(daemonSide.registerService(u"net.hadess.PowerProfiles"_s));
    ASSERT_TRUE(daemonSide.registerObject(u"/net/hadess/PowerProfiles"_s, &profiles,
                                          QDBusConnection::ExportAllProperties));
    EXPECT_EQ(read(), (PowerState::Reading{false, true})) << "balanced";
    profiles.profile = u"power-saver"_s;
    EXPECT_EQ(read(), (PowerState::Reading{true, true}));
    profiles.profile = u"performance"_s;
    EXPECT_EQ(read(), (PowerState::Reading{false, true}));
}

} // namespace
} // namespace tarnwick

#include "PowerStateTest.moc"
