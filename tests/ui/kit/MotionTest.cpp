#include "support/EventLoop.h"
#include "support/PortalSettings.h"
#include "ui/kit/Motion.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarnwick {
namespace {

const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

// The reduced-motion reader against a stand-in of the desktop portal on a
// private session bus.
class MotionTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
    }

    // A reader made now, once it has its first answer.
    std::unique_ptr<Motion> answered()
    {
        auto motion = std::make_unique<Motion>(bus.connect(QStringLiteral("client")));
        EXPECT_TRUE(test::waitForSignal(motion.get(), &Motion::changed));
        return motion;
    }

    test::PrivateSessionBus bus;
    test::PortalSettings portal;
};

TEST_F(MotionTest, AnimationsTurnedOffByTheDesktopReduceMotionAndItsChangesAreFollowed)
{
    portal.set(kGroup, kKey, false);
    ASSERT_TRUE(portal.publish(bus));
    const std::unique_ptr<Motion> motion = answered();
    EXPECT_TRUE(motion->isReduced());
    EXPECT_EQ(portal.calls, QStringList({"ReadOne"}));

    portal.change(kGroup, kKey, true);
    ASSERT_TRUE(test::waitForSignal(motion.get(), &Motion::changed));
    EXPECT_FALSE(motion->isReduced());

    // Another preference changing tells nothing.
    int answers = 0;
    QObject::connect(motion.get(), &Motion::changed, [&] { ++answers; });
    portal.change(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1u);
    portal.change(kGroup, kKey, false);
    ASSERT_TRUE(test::waitForSignal(motion.get(), &Motion::changed));
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(answers, 1);
    EXPECT_TRUE(motion->isReduced());
}

TEST_F(MotionTest, AnOldPortalIsReadThroughRead)
{
    portal.hasReadOne = false;
    portal.set(kGroup, kKey, false);
    ASSERT_TRUE(portal.publish(bus));
    EXPECT_TRUE(answered()->isReduced());
    EXPECT_EQ(portal.calls, QStringList({"ReadOne", "Read"}));
}

TEST_F(MotionTest, WithoutAPortalOrThePreferenceAnimationsStayOn)
{
    EXPECT_FALSE(answered()->isReduced()) << "no portal";

    ASSERT_TRUE(portal.publish(bus));
    EXPECT_FALSE(answered()->isReduced()) << "no such preference";

    portal.set(kGroup, kKey, QStringLiteral("false"));
    EXPECT_FALSE(answered()->isReduced()) << "only a plain false turns them off";

    portal.set(kGroup, kKey, true);
    EXPECT_FALSE(answered()->isReduced());
}

} // namespace
} // namespace tarnwick
