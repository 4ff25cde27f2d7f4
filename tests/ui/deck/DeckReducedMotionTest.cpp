#include "support/EventLoop.h"
#include "support/PortalSettings.h"
#include "support/ScopedEnvironment.h"
#include "ui/deck/DeckExpandRow.h"
#include "ui/deck/DeckOptionCard.h"
#include "ui/kit/Motion.h"

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The program's reduced-motion reader, made on a private session bus whose
// portal stand-in says the desktop turned animations off.
class DeckReducedMotionTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << "dbus-daemon could not be started; install the dbus package";
        portal.set(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations"), false);
        ASSERT_TRUE(portal.publish(bus));
        environment.set("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
        Motion& motion = Motion::shared();
        if (!motion.isReduced())
            test::waitForSignal(&motion, &Motion::changed, std::chrono::seconds(2));
        if (!Motion::reduced())
            GTEST_SKIP() << "the shared reader was made on another bus before this test; run it on its own";
    }

    test::PrivateSessionBus bus;
    test::PortalSettings portal;
    test::ScopedEnvironment environment;
};

TEST_F(DeckReducedMotionTest, OptionCardsAndExpandRowsChangeAtOnce)
{
    QWidget host;
    auto* column = new QVBoxLayout(&host);
    auto* option = new DeckOptionCard(QStringLiteral("star"), QStringLiteral("Fast"), {}, false, false, false, [] {});
    bool open = false;
    auto* content = new QLabel(QStringLiteral("More options"));
    auto* row = new DeckExpandRow(std::nullopt, QStringLiteral("More"), false,
                                  {[&] { return open; }, [&](bool now) { open = now; }}, content);
    column->addWidget(option);
    column->addWidget(row);
    host.resize(400, 400);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    option->setSelected(true);
    EXPECT_FALSE(option->fading());
    EXPECT_DOUBLE_EQ(option->selection(), 1.0);
    option->setSelected(false);
    EXPECT_DOUBLE_EQ(option->selection(), 0.0);

    QTest::mouseClick(&row->header(), Qt::LeftButton, {}, QPoint(row->header().width() / 2, 3));
    ASSERT_TRUE(open);
    EXPECT_FALSE(row->moving());
    EXPECT_DOUBLE_EQ(row->reveal(), 1.0);
}

} // namespace
} // namespace tarnwick
