/*
 * Checks a cache of free space per folder that answers at once with what it has and refreshes
 * itself in the background. Asking may start a read on the work pool, and its result comes back as
 * an event on the test's thread, where valuesChanged tells of a new number. HeldReader stops each
 * read at a semaphore and ManualClock moves only when told, so a test decides when a read ends and
 * when a value is old.
 */
#include "core/files/FreeSpace.h"

#include "platform/threads/WorkPool.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace tarnwick;
using namespace tarnwick::test;
using namespace std::chrono_literals;

namespace {

QUrl fileUrl(const QString& path)
{
    return QUrl::fromLocalFile(path);
}

// A reader the test holds back and answers: each read waits for a release,
// then answers the number set for its folder (none when unset).
class HeldReader {
public:
    FreeSpace::Reader reader()
    {
        return [this](const QUrl& folder) -> std::optional<qint64> {
            ++reads;
            // Held while waiting at the gate, so reads pass one at a time even when the pool runs
            // several.
            const std::lock_guard guard(lock);
            readFolders.append(folder.path());
            gate.acquire();
            // A folder that is not in the hash gives an empty optional, which stands for a volume
            // that cannot tell.
            return answers.value(folder.path());
        };
    }
    // Lets the held reads answer and delivers their answers.
    void release(int count = 1)
    {
        // The order matters. Without enough permits for the held reads, waitForDone would never
        // return, and events are handled last because the answers are queued only once the reads
        // have run.
        gate.release(count);
        workPool().waitForDone();
        QCoreApplication::processEvents();
    }

    std::atomic<int> reads = 0;
    std::mutex lock;
    QStringList readFolders;
    QSemaphore gate;
    // The tests change this without taking the lock, so they may do it only while no read is
    // running.
    QHash<QString, std::optional<qint64>> answers;
};

class FreeSpaceTest : public testing::Test {
protected:
    void advance(Clock::Duration duration) { clock->advance(duration); }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    HeldReader held;
    // Stands after clock and held because members are built in this order and it needs both.
    FreeSpace space{clock, held.reader()};
    int changes = 0;
    QMetaObject::Connection counting = QObject::connect(&space, &FreeSpace::valuesChanged, [this] { ++changes; });
};

} // namespace

TEST_F(FreeSpaceTest, TheFirstAskStartsOneReadAndTheAnswerComesLater)
{
    held.answers["/data/a"] = 5000;
    EXPECT_EQ(space.freeSpace(fileUrl("/data/a")), std::nullopt);
    // The path is cleaned before the lookup, so this spelling meets the read already under way and
    // starts none of its own.
    EXPECT_EQ(space.freeSpace(fileUrl("/data/./a/")), std::nullopt); // the same folder, still reading
    held.release();
    EXPECT_EQ(held.reads, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(space.freeSpace(fileUrl("/data/a")), 5000);

    // Within 15 seconds the cache answers alone.
    advance(14s);
    held.answers["/data/a"] = 4000;
    EXPECT_EQ(space.freeSpace(fileUrl("/data/a")), 5000);
    EXPECT_EQ(held.reads, 1);

    // At 15 seconds the old value answers and one read starts.
    advance(1s);
    EXPECT_EQ(space.freeSpace(fileUrl("/data/a")), 5000);
    // The refresh is already out, so a second ask adds no read and the count stops at 2.
    EXPECT_EQ(space.freeSpace(fileUrl("/data/a")), 5000);
    held.release();
    EXPECT_EQ(held.reads, 2);
    EXPECT_EQ(space.freeSpace(fileUrl("/data/a")), 4000);
    EXPECT_EQ(changes, 2);

    // An equal answer changes nothing.
    advance(15s);
    space.freeSpace(fileUrl("/data/a"));
    held.release();
    EXPECT_EQ(held.reads, 3);
    EXPECT_EQ(changes, 2);
}

TEST_F(FreeSpaceTest, AVolumeThatCannotTellIsAskedAtMostOncePerInterval)
{
    EXPECT_EQ(space.freeSpace(fileUrl("/silent")), std::nullopt);
    held.release();
    EXPECT_EQ(space.freeSpace(fileUrl("/silent")), std::nullopt);
    // A read without an answer starts the interval too: after 10 seconds nothing is read, and 5
    // more make the 15 that allow the next one.
    advance(10s);
    EXPECT_EQ(space.freeSpace(fileUrl("/silent")), std::nullopt);
    EXPECT_EQ(held.reads, 1);
    advance(5s);
    space.freeSpace(fileUrl("/silent"));
    held.release();
    EXPECT_EQ(held.reads, 2);
    EXPECT_EQ(changes, 0);

    // A failed read later keeps the value it had.
    held.answers["/silent"] = 10;
    advance(15s);
    space.freeSpace(fileUrl("/silent"));
    held.release();
    held.answers.remove("/silent");
    advance(15s);
    space.freeSpace(fileUrl("/silent"));
    held.release();
    EXPECT_EQ(space.freeSpace(fileUrl("/silent")), 10);
}

TEST_F(FreeSpaceTest, TwoFoldersOfOneVolumeAreReadEachOnTheirOwn)
{
    held.answers["/data/a"] = 1;
    held.answers["/data/b"] = 2;
    space.freeSpace(fileUrl("/data/a"));
    space.freeSpace(fileUrl("/data/b"));
    // Two reads are waiting, so two permits are needed.
    held.release(2);
    EXPECT_EQ(held.reads, 2);
    EXPECT_EQ(space.values(), (QHash<QString, qint64>{{"/data/a", 1}, {"/data/b", 2}}));
}

TEST(FreeSpaceDropTest, AnAnswerThatArrivesAfterTheCacheIsGoneIsDropped)
{
    auto clock = std::make_shared<ManualClock>();
    HeldReader held;
    held.answers["/a"] = 1;
    {
        // The cache is destroyed while its read still waits at the gate, so the destructor must
        // not wait for that read, or the test would hang.
        FreeSpace space(clock, held.reader());
        space.freeSpace(fileUrl("/a"));
    }
    held.release(); // must not reach the deleted cache
    EXPECT_EQ(held.reads, 1);
}

TEST(FreeSpaceRealTest, TheDefaultReaderAsksTheVolume)
{
    const TempFolder temp;
    FreeSpace space(std::make_shared<ManualClock>());
    space.freeSpace(fileUrl(temp.path()));
    workPool().waitForDone();
    QCoreApplication::processEvents();
    // The clock has not moved, so this ask is answered from what the first one had read.
    const auto bytes = space.freeSpace(fileUrl(temp.path()));
    ASSERT_TRUE(bytes);
    EXPECT_GT(*bytes, 0);
}
