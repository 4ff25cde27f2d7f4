/*
 * Checks that PortalSetting keeps answering when its session bus is gone. A refresh asks for the
 * setting, answered tells that the read is over, and value then holds the result, which is an
 * invalid QVariant when nothing could be read. One test ends the bus between reads, the other
 * before the setting is even made.
 */
#include "platform/desktop/PortalSetting.h"
#include "support/EventLoop.h"
#include "support/PortalSettings.h"
#include "support/PrivateSessionBus.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

// The desktop's bus can end while the program runs (a session's bus
// restarted, or a test's private bus gone): later reads answer nothing
// instead of taking the process down.
TEST(PortalSettingTest, ReadsAfterTheBusEndedAnswerNothing)
{
    // Held by pointer so that the bus can be ended in the middle of the test.
    auto bus = std::make_unique<test::PrivateSessionBus>();
    if (!bus->start())
        GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
    test::PortalSettings portal;
    portal.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
    ASSERT_TRUE(portal.publish(*bus));
    PortalSetting setting(bus->connect(QStringLiteral("reader")), QStringLiteral("org.gnome.desktop.interface"),
                          QStringLiteral("enable-animations"));
    QSignalSpy answers(&setting, &PortalSetting::answered);
    setting.refresh();
    ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 1; }));
    // This good answer shows that the reads worked, so the invalid ones later come from the end of
    // the bus.
    EXPECT_EQ(setting.value(), QVariant(false));

    bus.reset();
    for (int round = 0; round < 3; ++round) {
        setting.refresh();
        // One answer is already counted, so the rounds wait for 2, 3 and 4: each refresh has to
        // answer once.
        ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 2 + round; })) << round;
        EXPECT_FALSE(setting.value().isValid());
    }
}

TEST(PortalSettingTest, ASettingMadeOnABusThatEndedAnswersNothing)
{
    auto bus = std::make_unique<test::PrivateSessionBus>();
    if (!bus->start())
        GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
    QDBusConnection connection = bus->connect(QStringLiteral("reader"));
    ASSERT_TRUE(connection.isConnected());
    bus.reset();
    // The connection notices the end of the daemon only as the loop turns; without this wait the
    // setting could be made on one that still looks connected.
    ASSERT_TRUE(test::spinUntil([&] { return !connection.isConnected(); }));
    PortalSetting setting(connection, QStringLiteral("org.gnome.desktop.interface"),
                          QStringLiteral("enable-animations"));
    QSignalSpy answers(&setting, &PortalSetting::answered);
    setting.refresh();
    ASSERT_TRUE(test::spinUntil([&] { return answers.size() == 1; }));
    EXPECT_FALSE(setting.value().isValid());
}

} // namespace
} // namespace tarnwick
