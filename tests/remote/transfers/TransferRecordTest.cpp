/*
 * Checks the small parts of a transfer that need no network: failure texts and their equality, the
 * offer as JSON, speed and remaining time, the one-time claim, the pause and cancel flags, and the
 * byte total. Times are passed in as plain seconds, so the speed checks neither wait nor need a
 * clock. Threads are used for the claim alone.
 */
#include "remote/transfers/Once.h"
#include "remote/transfers/SpeedEstimate.h"
#include "remote/transfers/TransferControl.h"
#include "remote/transfers/TransferFailure.h"
#include "remote/transfers/TransferRecords.h"

#include <gtest/gtest.h>

#include <limits>

#include <atomic>
#include <thread>
#include <vector>

namespace tarnwick::DirectTransfer {
namespace {

TEST(TransferRecord, UnreachableHasTheDetailInParenthesesOrNone)
{
    const QString bare = QString::fromUtf8(Failure::unreachable().what());
    EXPECT_TRUE(bare.startsWith("The other computer is visible but did not accept the connection. On both"))
        << bare.toStdString();
    // Without a detail the parentheses must go as well, not stay behind empty.
    EXPECT_FALSE(bare.contains(u'(')) << bare.toStdString();

    const QString detailed = QString::fromUtf8(Failure::unreachable(QStringLiteral("Connection refused")).what());
    EXPECT_TRUE(detailed.startsWith(
        "The other computer is visible but did not accept the connection (Connection refused). On both"))
        << detailed.toStdString();
    EXPECT_TRUE(detailed.contains("avahi-daemon"));
}

TEST(TransferRecord, GarbledNamesBrokenThenAllPieces)
{
    const Failure failure = Failure::garbled(3, 40);
    EXPECT_TRUE(failure.message().contains("(3 of 40 pieces arrived broken)")) << failure.message().toStdString();
    EXPECT_EQ(failure.broken(), 3);
    EXPECT_EQ(failure.all(), 40);
}

TEST(TransferRecord, FailuresAreEqualByCaseAndValues)
{
    EXPECT_EQ(Failure::protocolError("x"), Failure::protocolError("x"));
    EXPECT_FALSE(Failure::protocolError("x") == Failure::protocolError("y"));
    EXPECT_FALSE(Failure::protocolError("x") == Failure::write("x"));
    // The same two numbers in the other order make a different failure: 3 broken of 40 is not 40
    // of 3.
    EXPECT_FALSE(Failure::garbled(3, 40) == Failure::garbled(40, 3));
    // No detail and an empty detail are two different values.
    EXPECT_FALSE(Failure::unreachable() == Failure::unreachable(QString()));
    EXPECT_EQ(Failure::closed(), Failure::closed());
    EXPECT_EQ(Failure::badPath("../x").message(), QStringLiteral("“../x” is not a safe file name — the transfer was stopped."));
    EXPECT_EQ(Failure::declined().message(), QStringLiteral("The other computer declined the transfer."));
}

TEST(TransferRecord, OfferRoundTripsThroughJson)
{
    // Covers a path in a folder, letters beyond ASCII, a fractional time that is exact in binary,
    // and zeros, which must not be taken for missing values.
    const Offer offer{{{"Shots/a.mov", 1234, 1700000000.25}, {"ünï/b", 0, 0}}};
    const std::optional<Offer> back = offerFromJson(offerJson(offer));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, offer);
}

TEST(TransferRecord, AnEntryLackingOrMistypingAKeyMakesTheOfferUnreadable)
{
    // A single bad entry spoils the offer: the first text has a complete entry before the one
    // without mtime. Sizes must be whole numbers, so 1.5 fails as "1" does.
    const char* const texts[] = {
        R"({"files":[{"path":"a","size":1,"mtime":2},{"path":"b","size":1}]})",
        R"({"files":[{"path":"a","mtime":2}]})",
        R"({"files":[{"size":1,"mtime":2}]})",
        R"({"files":[{"path":1,"size":1,"mtime":2}]})",
        R"({"files":[{"path":"a","size":"1","mtime":2}]})",
        R"({"files":[{"path":"a","size":1.5,"mtime":2}]})",
        R"({"files":[3]})",
        R"({"files":{}})",
        R"({})",
        R"(not json)",
    };
    for (const char* text : texts)
        EXPECT_FALSE(offerFromJson(text)) << text;
    // An empty list of files is readable, unlike an object without the key.
    EXPECT_TRUE(offerFromJson(R"({"files":[]})"));
}

TEST(TransferRecord, OneSampleOrAShortSpanGivesNoSpeedAndNoEta)
{
    SpeedEstimate single;
    single.note(1000, 10.0);
    EXPECT_EQ(single.bytesPerSecond(), 0);

    SpeedEstimate close;
    close.note(1000, 0.0);
    // Dividing 1000 bytes by 0.05 s would claim 20,000 bytes per second, so such a short span
    // gives no speed.
    close.note(1000, 0.05);
    EXPECT_EQ(close.bytesPerSecond(), 0);
    EXPECT_FALSE(progress("a", 1, 1, 0, 5000, close.bytesPerSecond()).eta);
    // A speed of 1 byte per second would mean 5000 s to go; that slow, no remaining time is given.
    EXPECT_FALSE(progress("a", 1, 1, 0, 5000, 1.0).eta);
}

TEST(TransferRecord, SpeedLeavesOutTheOldestAndSamplesBeyondTheWindow)
{
    SpeedEstimate speed;
    speed.note(100, 0.0);
    speed.note(200, 1.0);
    speed.note(300, 2.0);
    // The oldest sample only marks where the span begins, as its bytes came before it: (200 + 300)
    // / 2.0 = 250.
    EXPECT_DOUBLE_EQ(speed.bytesPerSecond(), 250);
    const Progress shown = progress("a", 1, 2, 1000, 2000, speed.bytesPerSecond());
    ASSERT_TRUE(shown.eta);
    // 1000 of 2000 bytes are left, and at 250 per second they take 4 s.
    EXPECT_DOUBLE_EQ(*shown.eta, 4.0);

    // At 3.5 the sample at 0.0 is 3.5 s old and goes: (300 + 400) / 2.5.
    speed.note(400, 3.5);
    EXPECT_DOUBLE_EQ(speed.bytesPerSecond(), 280);

    // One exactly as old as the window stays: at 4.0 the sample at 1.0 is kept.
    SpeedEstimate edge;
    edge.note(100, 1.0);
    edge.note(300, 4.0);
    // 300 bytes over 3 s. Had the sample at 1.0 been dropped, a single one would remain and the
    // speed would be 0.
    EXPECT_DOUBLE_EQ(edge.bytesPerSecond(), 100);
}

TEST(TransferRecord, OnlyOneOfRacingClaimsWins)
{
    // A race shows up only now and then, so it is run many times over.
    for (int round = 0; round < 50; ++round) {
        Once once;
        std::atomic<int> winners = 0;
        std::atomic<bool> go = false;
        std::vector<std::thread> threads;
        for (int index = 0; index < 8; ++index)
            threads.emplace_back([&] {
                // The threads spin here until all eight exist, so that their claims fall as close
                // together as possible.
                while (!go) {
                }
                if (once.claim())
                    ++winners;
            });
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_EQ(winners, 1);
        // The claim stays taken after the race, for later callers too.
        EXPECT_FALSE(once.claim());
    }
}

TEST(TransferRecord, ControlStartsClearAndKeepsWhatIsSet)
{
    Control control;
    EXPECT_FALSE(control.paused());
    EXPECT_FALSE(control.cancelled());
    control.setPaused(true);
    control.setCancelled(true);
    // Both are read after both were set, so neither setter may clear the other's flag.
    EXPECT_TRUE(control.paused());
    EXPECT_TRUE(control.cancelled());
}

TEST(TransferRecord, ByteCountsFromThePeerAddUpWithoutWrapping)
{
    constexpr qint64 most = std::numeric_limits<qint64>::max();
    EXPECT_EQ(totalBytes({}), 0);
    // A negative count is added as it is, not taken as 0, which would give 50.
    EXPECT_EQ(totalBytes({-5, 50}), 45);
    EXPECT_EQ(totalBytes({most, 1}), most);
    // Twice 2^62 is 2^63, one more than a qint64 can hold, so the sum stops at the largest value
    // and the 7 after it must not wrap it either.
    EXPECT_EQ(totalBytes({qint64(1) << 62, qint64(1) << 62, 7}), most);
}

} // namespace
} // namespace tarnwick::DirectTransfer
