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

// A reader turned to another desktop (the process's session bus is fixed
// at its first use) takes only that desktop's answers: not the first one's
// answer still on its way, nor the first one's later changes.
TEST_F(MotionTest, AReaderTurnedToAnotherDesktopTakesOnlyThatDesktopsAnswers)
{
    portal.set(kGroup, kKey, false);
    ASSERT_TRUE(portal.publish(bus));
    test::PrivateSessionBus other;
    ASSERT_TRUE(other.start());
    test::PortalSettings moving;
    moving.set(kGroup, kKey, true);
    ASSERT_TRUE(moving.publish(other));

    Motion motion(bus.connect(QStringLiteral("client")));
    int answers = 0;
    QObject::connect(&motion, &Motion::changed, [&answers] { ++answers; });
    motion.read(other.connect(QStringLiteral("client")));
    ASSERT_TRUE(test::waitForSignal(&motion, &Motion::changed));
    EXPECT_FALSE(motion.isReduced());

    // A reader left on the first desktop, on the same connection, hears its
    // answers and changes in the order they come: once it has, the turned
    // reader would have too.
    Motion witness(bus.connect(QStringLiteral("client")));
    ASSERT_TRUE(test::waitForSignal(&witness, &Motion::changed));
    EXPECT_TRUE(witness.isReduced());
    portal.change(kGroup, kKey, false);
    ASSERT_TRUE(test::waitForSignal(&witness, &Motion::changed));
    EXPECT_FALSE(motion.isReduced());
    EXPECT_EQ(answers, 1) << "only the other desktop's answer";
    EXPECT_EQ(moving.calls, QStringList({"ReadOne"}));
}

} // namespace
} // namespace tarnwick
