/*
 * Runs DesktopNotifier against a fake notification service on a private session bus. A post
 * travels over the bus and is recorded by the fake; an ActionInvoked signal from the fake travels
 * back and must surface as joined or opened with the key given to post. Both ways are
 * asynchronous, so the tests turn the event loop between the steps.
 */
#include "platform/desktop/DesktopNotifier.h"

#include "support/EventLoop.h"
#include "support/FakeNotifications.h"
#include "support/PrivateSessionBus.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QVariantMap>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

class DesktopNotifierTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.start())
            GTEST_SKIP() << "no dbus-daemon";
        ASSERT_TRUE(fake.serve(bus.connect(u"notifications"_s)));
    }

    // The bus is declared before the fake, so the fake is destroyed first, while its bus still
    // runs.
    PrivateSessionBus bus;
    FakeNotifications fake;
};

TEST_F(DesktopNotifierTest, NotesCarryTheirButtonAndClicksComeBackUnderTheirKeys)
{
    DesktopNotifier notifier(bus.connect(u"program"_s));
    QSignalSpy joined(&notifier, &DesktopNotifier::joined);
    QSignalSpy opened(&notifier, &DesktopNotifier::opened);
    notifier.post(u"evt@1800000000"_s, u"Stand-up"_s, u"Starts in 1 min · Zoom"_s, true, u"meeting"_s);
    notifier.post(u"lunch@1800003600"_s, u"Lunch"_s, u"Starting now"_s, false, u"meeting"_s);
    ASSERT_TRUE(spinUntil([&] { return fake.notes.size() == 2; }));
    EXPECT_EQ(fake.notes[0].app, u"Tarnwick"_s);
    EXPECT_EQ(fake.notes[0].summary, u"Stand-up"_s);
    EXPECT_EQ(fake.notes[0].body, u"Starts in 1 min · Zoom"_s);
    // Actions are a flat list of id and label pairs. Both notes carry "default" with an empty
    // label; only the one posted with true has the second pair, the Join button.
    EXPECT_EQ(fake.notes[0].actions, QStringList({u"default"_s, QString(), u"meeting.join"_s, u"Join"_s}));
    EXPECT_EQ(fake.notes[0].hints.value(u"category"_s).toString(), u"meeting"_s);
    EXPECT_EQ(fake.notes[1].actions, QStringList({u"default"_s, QString()}));

    // The ids' answers arrive as the loop turns.
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    // The checks below tie 41 to the first note and 42 to the second; 7 belongs to neither, so its
    // click must be dropped.
    Q_EMIT fake.ActionInvoked(41, u"meeting.join"_s);
    Q_EMIT fake.ActionInvoked(42, u"default"_s);
    Q_EMIT fake.ActionInvoked(7, u"meeting.join"_s);
    ASSERT_TRUE(spinUntil([&] { return joined.size() == 1 && opened.size() == 1; }));
    EXPECT_EQ(joined[0][0].toString(), u"evt@1800000000"_s);
    EXPECT_EQ(opened[0][0].toString(), u"lunch@1800003600"_s);
    // The loop turns on after the awaited signals, so that a late joined for id 7 would still be
    // counted.
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(joined.size(), 1) << "another program's note is no one's";
}

TEST(DesktopNotifier, WithoutANotificationServiceNothingIsShownOrReported)
{
    PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon";
    DesktopNotifier notifier(bus.connect(u"alone"_s));
    QSignalSpy joined(&notifier, &DesktopNotifier::joined);
    notifier.post(u"k"_s, u"T"_s, u"B"_s, true, u"meeting"_s);
    // Nothing is expected to happen, so there is no condition to wait for; the loop just gets time
    // in which a wrong signal could show.
    spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(joined.isEmpty());
}

} // namespace
} // namespace tarnwick::test
