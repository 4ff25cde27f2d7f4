/*
 * Checks that a full sleep cycle, PrepareForSleep with true and then with false, makes WakeSignal
 * emit woke exactly once. The fake logind and the WakeSignal each have a connection of their own
 * to a private bus.
 */
#include "platform/power/WakeSignal.h"

#include "support/EventLoop.h"
#include "support/FakeLogind.h"
#include "support/PrivateSessionBus.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::test {
namespace {

TEST(WakeSignal, OnlyTheEndOfASleepIsAWake)
{
    PrivateSessionBus bus;
    if (!bus.start())
        GTEST_SKIP() << "no dbus-daemon";
    FakeLogind logind;
    ASSERT_TRUE(logind.serve(bus.connect(u"logind"_s)));
    WakeSignal wake(bus.connect(u"program"_s));
    QSignalSpy woke(&wake, &WakeSignal::woke);
    // The condition is never met, so the event loop simply runs for 100 ms and lets the
    // subscription settle before the first signal.
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    Q_EMIT logind.PrepareForSleep(true);
    Q_EMIT logind.PrepareForSleep(false);
    ASSERT_TRUE(spinUntil([&] { return woke.size() == 1; }));
    // Time for a surplus woke to arrive before the count is checked again.
    spinUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(woke.size(), 1);
}

} // namespace
} // namespace tarnwick::test
