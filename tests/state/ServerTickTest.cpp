/*
 * Checks how transfer ticks become the item, fraction and counter of an OperationProgress.
 * ServerTickReporter takes ticks on a transfer's thread, thins them out by its clock and queues
 * them for the main thread, so a test joins the thread and then processes events before it looks.
 * The last test calls apply() directly, without thread or clock.
 */
#include "core/jobs/OperationProgress.h"
#include "state/ServerTickReporter.h"

#include <QCoreApplication>
#include <QStringList>

#include <gtest/gtest.h>

#include <thread>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using ServerBrowser::Tick;

// Fifteen a second means at least 66.7 ms between two shown ticks. At 10 ms apart, that is first
// reached by every seventh: t0, t7 and so on up to t98. t99 comes just 10 ms later but completes
// the 1,000 bytes, so it is shown as well.
TEST(ServerTick, TicksEveryTenMillisecondsReachTheLineAtMostFifteenTimesASecondWithTheLast)
{
    OperationProgress progress;
    QStringList shown;
    QObject::connect(&progress, &OperationProgress::itemChanged, [&](const QString& item) { shown.append(item); });
    // The reporter reads this variable as its clock, so a second of ticks passes without waiting.
    std::chrono::steady_clock::time_point now{};
    ServerTickReporter reporter(progress, [&] { return now; });

    // From a transfer's own thread, as the engines call it.
    std::thread transfer([&] {
        for (int index = 0; index < 100; ++index) {
            now = std::chrono::steady_clock::time_point{} + index * 10ms;
            reporter.report(Tick{index == 99 ? 1000 : index * 10, 1000, QStringLiteral("t%1").arg(index), 1, 1});
        }
    });
    transfer.join();
    QCoreApplication::processEvents();

    QStringList expected;
    for (int index = 0; index < 99; index += 7)
        expected.append(QStringLiteral("t%1").arg(index));
    expected.append("t99");
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(progress.fraction(), 1.0);
}

// The tick stays queued because events are processed only after the second job has started.
// Applied then, it would show "old.mov" at 0.5 on the upload.
TEST(ServerTick, ATickStillQueuedWhenTheNextJobStartsLeavesThatJobAlone)
{
    OperationProgress progress;
    progress.start(QStringLiteral("Downloading"));
    ServerTickReporter reporter(progress);
    std::thread transfer([&] { reporter.report(Tick{500, 1000, QStringLiteral("old.mov"), 1, 1}); });
    transfer.join();
    progress.finish();
    progress.start(QStringLiteral("Uploading"));
    QCoreApplication::processEvents();

    EXPECT_EQ(progress.item(), QString());
    EXPECT_EQ(progress.fraction(), 0.0);
}

TEST(ServerTick, FractionAndCounterFollowTheTick)
{
    struct Case {
        Tick tick;
        double fraction;
        QString counter;
    };
    // A total of 0 gives a fraction of 0 and no division. The counter stays empty for a single
    // file and reads "2 of 3" for the second of three.
    const std::vector<Case> cases{
        {{0, 0, "empty", 1, 1}, 0, ""},
        {{50, 200, "one", 1, 1}, 0.25, ""},
        {{150, 300, "second", 2, 3}, 0.5, "2 of 3"},
    };
    for (const Case& one : cases) {
        OperationProgress progress;
        ServerTickReporter::apply(progress, one.tick, 2);
        EXPECT_EQ(progress.fraction(), one.fraction) << one.tick.name.toStdString();
        EXPECT_EQ(progress.counter(), one.counter);
        EXPECT_EQ(progress.item(), one.tick.name);
        EXPECT_FALSE(progress.detail().isEmpty());
    }
}

} // namespace
} // namespace tarnwick
