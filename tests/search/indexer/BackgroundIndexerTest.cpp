/*
 * Checks a background indexer that starts passes in three ways: a loop repeating after an
 * interval, a worker emptying a queue of folders, and a daily schedule that feeds this queue. One
 * fixture builds indexers from settings alone; the other adds a clock moved by hand, a settable
 * power state, a list of mounts and a replaceable pass function, so that no test waits for real
 * minutes. Tests start work, spin the event loop until a state shows, move the clock, and compare
 * the indexer's state with the sleeps and folder lists recorded on the way. The order matters: a
 * sleep has to be under way before the clock is moved, or it counts from the later time.
 */
#include "platform/store/Defaults.h"
#include "platform/files/NativePath.h"
#include "platform/store/ReferenceDate.h"
#include "search/index/VisualIndex.h"
#include "search/indexer/BackgroundIndexer.h"
#include "search/indexer/IndexerFixtures.h"
#include "search/index/RawDatabase.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/ManualClock.h"
#include "support/TempHome.h"

#include <QFile>
#include <QMutex>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <limits>

namespace tarnwick {
namespace {

using test::TempHomeTest;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// Builds indexers from settings alone, without services. No test on this fixture starts a pass, so
// only initial values and the reading of settings are checked here.
class BackgroundIndexerTest : public TempHomeTest {
protected:
    Defaults settings{temp.path() + QStringLiteral("/defaults.json")};
};

TEST_F(BackgroundIndexerTest, ANewIndexerIsIdle)
{
    const BackgroundIndexer indexer(settings);
    EXPECT_FALSE(indexer.running());
    EXPECT_EQ(indexer.gate(), (PassGate{false, 0}));
    EXPECT_FALSE(indexer.current());
    EXPECT_FALSE(indexer.lastPass());
    EXPECT_FALSE(indexer.lastSummary());
    EXPECT_FALSE(indexer.nextPass());
    EXPECT_FALSE(indexer.hold());
    EXPECT_FALSE(indexer.loop());
    EXPECT_FALSE(indexer.worker());
    EXPECT_FALSE(indexer.scheduleLoop());
    EXPECT_FALSE(indexer.nextScheduled());
    EXPECT_FALSE(indexer.launchWait());
    // The flag exists before the first pass. The assertion stops the test here if it does not,
    // because the next line dereferences it.
    ASSERT_TRUE(indexer.flag());
    EXPECT_FALSE(indexer.flag()->isCancelled());
    EXPECT_TRUE(indexer.queued().isEmpty());
}

TEST_F(BackgroundIndexerTest, TheScheduleIsReadFromItsSettingsWhenTheyHoldTheirType)
{
    struct Case {
        const char* what;
        QVariant enabled;
        QVariant minutes;
        bool scheduleEnabled;
        qint64 scheduleMinutes;
    };
    // Minutes count from midnight, so 120 means 02:00 and 0 is a real value, not a missing one. A
    // whole number is accepted even when held as a double, so 30.0 gives 30. The text "30", the
    // fraction 30.5 and a boolean are not converted; each falls back to 120 and leaves the enabled
    // switch as stored.
    const Case cases[] = {
        {"both absent", {}, {}, false, 120},
        {"the number 30", true, 30, true, 30},
        {"30 read back from JSON as a number", false, 30.0, false, 30},
        {"midnight", true, 0, true, 0},
        {"the text 30", true, QStringLiteral("30"), true, 120},
        {"a fraction", true, 30.5, true, 120},
        {"a flag", true, true, true, 120},
    };
    for (const Case& c : cases) {
        settings.set(QStringLiteral("visualScheduleEnabled"), c.enabled);
        settings.set(QStringLiteral("visualScheduleMinutes"), c.minutes);
        // Made anew for each case, after both values are set, so nothing read for the case before
        // can carry over.
        const BackgroundIndexer indexer(settings);
        EXPECT_EQ(indexer.scheduleEnabled(), c.scheduleEnabled) << c.what;
        EXPECT_EQ(indexer.scheduleMinutes(), c.scheduleMinutes) << c.what;
    }
}

TEST_F(BackgroundIndexerTest, TheSharedIndexerIsMadeOnceAndReadsItsSettingsOnce)
{
    Defaults& standard = Defaults::standard();
    // These values must be in place before the first call of shared() in the process, because
    // later changes to the settings no longer reach the shared indexer, as the second half of the
    // test shows.
    standard.set(QStringLiteral("visualScheduleEnabled"), true);
    standard.set(QStringLiteral("visualScheduleMinutes"), 30);
    BackgroundIndexer& first = BackgroundIndexer::shared();
    EXPECT_TRUE(first.scheduleEnabled());
    EXPECT_EQ(first.scheduleMinutes(), 30);

    standard.set(QStringLiteral("visualScheduleEnabled"), false);
    standard.set(QStringLiteral("visualScheduleMinutes"), 45);
    BackgroundIndexer& second = BackgroundIndexer::shared();
    EXPECT_EQ(&second, &first);
    EXPECT_TRUE(second.scheduleEnabled());
    EXPECT_EQ(second.scheduleMinutes(), 30);
}


// Launch day: a Wednesday in June, far from any change of the clocks.
const QDate kToday(2026, 6, 10);

// Gives a local time relative to launch day; a negative offset lies before it. For example, at(-1,
// 2, 5) is 9 June 2026 at 02:05.
QDateTime at(int daysFromToday, int hour, int minute, int second = 0, int milliseconds = 0)
{
    return QDateTime(kToday.addDays(daysFromToday), QTime(hour, minute, second, milliseconds));
}

// An indexer over a real index in the test's folder, on a clock the test
// moves, with the power state and the user's job the test sets. Passes run
// the index's folder passes without encoders, unless a test steers them.
class IndexerLoopTest : public TempHomeTest {
protected:
    ~IndexerLoopTest() override
    {
        // Also runs when an assertion ended the test early, so a pass may still be blocked on the
        // latch. The loop and the queue are stopped first so that no new pass follows, then the
        // latch is opened to let a blocked pass return. The wait comes last, because the pass
        // function uses this fixture's members.
        if (indexer) {
            indexer->stop();
            indexer->cancelQueued();
            latch.open = true;
            test::spinUntil([&] { return !indexer->running(); });
        }
    }

    // Replaces the clock and the indexer but keeps the settings, the index and the recorded
    // passes, so a test calling it twice sees what the first indexer left there. The returned
    // reference is valid until the next call or until the indexer is reset.
    BackgroundIndexer& make(QDateTime launch = at(0, 9, 0))
    {
        clock = std::make_shared<test::ManualClock>(std::move(launch));
        BackgroundIndexer::Services services;
        services.index = &index;
        services.clock = clock;
        services.power = power;
        // Reads the member at the time of the call, so a test can change it after the indexer is
        // made. The mounts below work the same way.
        services.manualRunning = [this] { return manualRunning; };
        services.encoders = [] { return IndexerEncoders::Pair(); };
        services.options = test::plainAnalysis();
        services.mounts = [this] { return mounts; };
        services.pass = [this](const IndexFolders::Request& request) {
            {
                // Passes run off the test's thread, so both lists are filled under the lock. The
                // entry is made before the pass does its work: passCount() therefore counts passes
                // that have begun, not those that have ended. The lock is released before
                // steering, which may block for long.
                const QMutexLocker locker(&passesLock);
                passes.append(request.folders);
                paces.append(request.pace);
            }
            // A steered pass replaces the real one completely and stores nothing in the index by
            // itself. The function is read without the lock, so tests set it before they start a
            // pass.
            if (steer)
                return steer(request);
            return IndexFolders::indexFolders(index, request, test::plainAnalysis());
        };
        // The old indexer is destroyed before the new one is built. With the assignment alone, the
        // new one would be constructed while the old one was still alive on the same settings and
        // index.
        indexer.reset();
        indexer = std::make_unique<BackgroundIndexer>(*settings, services);
        return *indexer;
    }

    QUrl pictures(const QString& name, int count)
    {
        const QString path = temp / name;
        QDir().mkpath(path);
        test::drawPictures(path, count);
        return fileURL(path);
    }

    // Lets the coroutines and the work they await run, then moves the clock.
    void advance(Clock::Duration by)
    {
        // Without this first run, a coroutine that had not yet reached its sleep would start it
        // after the move and miss the time added. The second run lets the woken coroutines do
        // their work before the test looks.
        test::runEventLoop(20ms);
        clock->advance(by);
        test::runEventLoop(20ms);
    }
    bool settles(const std::function<bool()>& done) { return test::spinUntil(done); }
    qsizetype passCount()
    {
        const QMutexLocker locker(&passesLock);
        return passes.size();
    }
    // The last run is stored as a number of seconds in the reference-date form. With no number
    // stored, or one that gives no date, the result is an invalid QDateTime, so a test can tell
    // "never ran" with isValid().
    QDateTime storedLastRun() const
    {
        const std::optional<double> stored =
            settings->storedNumber(QString::fromLatin1(BackgroundIndexer::kScheduleLastRunKey));
        return stored ? ReferenceDate::date(*stored).value_or(QDateTime()) : QDateTime();
    }
    void storeLastRun(const QDateTime& date)
    {
        settings->set(QString::fromLatin1(BackgroundIndexer::kScheduleLastRunKey), ReferenceDate::seconds(date));
    }

    // Held by pointer so that a test can replace it with a second object reading the same file, as
    // a restart would.
    std::unique_ptr<Defaults> settings = std::make_unique<Defaults>(temp.path() + u"/defaults.json"_s);
    VisualIndex index{temp / u"index.sqlite"_s};
    std::shared_ptr<test::ManualClock> clock;
    std::shared_ptr<test::SetPower> power = std::make_shared<test::SetPower>();
    bool manualRunning = false;
    QList<MountEntry> mounts;
    QMutex passesLock;
    QList<QList<QUrl>> passes;
    QList<std::function<double(const QUrl&)>> paces;
    std::function<IndexFolders::Result(const IndexFolders::Request&)> steer;
    // Holds a steered pass at a known point: a rising arrived count tells the test that the pass
    // is inside, and setting open lets it go on.
    test::Latch latch;
    // Declared last and so destroyed first, while the index, the lock, the lists and the steering
    // function that its passes use still exist.
    std::unique_ptr<BackgroundIndexer> indexer;
};

TEST_F(IndexerLoopTest, TheLoopWaitsTheStoredIntervalWithinItsBoundsAfterEachPass)
{
    struct Case {
        QVariant stored;
        qint64 minutes;
    };
    // Nothing stored and 0 both mean the default of 30 minutes. Other values are bound to between
    // 5 minutes and 10080, which is 7 * 24 * 60, one week: 3 and -4 become 5, and 2^60 becomes
    // 10080 before it can overflow the sums made from it.
    const Case cases[] = {{{}, 30},          {qint64(0), 30},  {qint64(3), 5}, {qint64(5), 5},
                          {qint64(6), 6},    {qint64(-4), 5},  {qint64(7), 7}, {qint64(1) << 60, 10080},
                          {90.0, 90}};
    for (const Case& c : cases) {
        settings->set(QString::fromLatin1(BackgroundIndexer::kIntervalKey), c.stored);
        BackgroundIndexer& loop = make();
        EXPECT_EQ(loop.intervalMinutes(), c.minutes) << c.stored.toString().toStdString();
        loop.start();
        ASSERT_TRUE(settles([&] { return loop.nextPass().has_value(); }));
        // No folder is indexed here, so each pass has nothing to do, yet the loop still plans the
        // next one. With 7 minutes stored, that is 09:07 after a sleep of 7 minutes.
        EXPECT_EQ(loop.lastSummary(), BackgroundIndexer::nothingIndexed());
        EXPECT_EQ(*loop.nextPass(), at(0, 9, 0).addSecs(c.minutes * 60));
        ASSERT_FALSE(clock->sleeps().isEmpty());
        EXPECT_EQ(clock->sleeps().last(), std::chrono::minutes(c.minutes));
        loop.stop();
    }
}

TEST_F(IndexerLoopTest, ALoopPassIndexesEveryIndexedFolderAndSaysWhatItDid)
{
    const QUrl first = pictures(u"First"_s, 2);
    const QUrl second = pictures(u"Second"_s, 1);
    index.addRoot(first);
    index.addRoot(second);
    BackgroundIndexer& loop = make();
    QList<QUrl> seen;
    QObject::connect(&loop, &BackgroundIndexer::changed, [&] {
        // The signal also comes when something other than the current file has changed, so a
        // repeated value is taken once and an empty one is skipped.
        if (loop.current() && (seen.isEmpty() || seen.last() != *loop.current()))
            seen.append(*loop.current());
    });
    loop.start();
    ASSERT_TRUE(settles([&] { return loop.lastSummary().has_value(); }));
    // The loop hands all folders to a single pass, hence one list holding two folders. The worker
    // for queued folders runs one pass for each instead.
    EXPECT_EQ(passes, QList<QList<QUrl>>({{first, second}})) << "oldest indexed folder first";
    EXPECT_EQ(loop.lastSummary(), u"3 new, 0 unchanged · under a minute"_s);
    EXPECT_EQ(loop.lastPass(), at(0, 9, 0));
    EXPECT_FALSE(loop.running());
    EXPECT_FALSE(loop.current());
    // The generation moved from 0 to 1 with this pass, and the gate is free again.
    EXPECT_EQ(loop.gate(), (PassGate{false, 1}));
    EXPECT_EQ(seen.size(), 3) << "each picture was shown in work, and no folder";
    EXPECT_EQ(index.allAssetPaths().size(), 3);
}

TEST_F(IndexerLoopTest, HoldsShowTheirReasonAndAreLookedAtAgainAMinuteLater)
{
    struct Case {
        bool powerSaver;
        bool hot;
        bool manual;
        const char* reason;
    };
    // The last two rows fix the order of precedence when several reasons hold at once: power
    // saver, then heat, then the manual job.
    const Case cases[] = {
        {true, false, false, "Power saver is on"},
        {false, true, false, "The computer is running hot"},
        {false, false, true, "Manual indexing is running"},
        {true, true, true, "Power saver is on"},
        {false, true, true, "The computer is running hot"},
    };
    for (const Case& c : cases) {
        power->powerSaver = c.powerSaver;
        power->runningHot = c.hot;
        manualRunning = c.manual;
        BackgroundIndexer& loop = make();
        loop.start();
        ASSERT_TRUE(settles([&] { return loop.hold().has_value(); })) << c.reason;
        EXPECT_EQ(loop.hold(), QString::fromUtf8(c.reason));
        EXPECT_FALSE(loop.nextPass());
        EXPECT_EQ(clock->sleeps(), QList<Clock::Duration>({std::chrono::minutes(1)}));
        EXPECT_FALSE(loop.lastSummary()) << "no pass while held";

        // Clearing the reasons does not wake the loop by itself. It looks again when its
        // one-minute sleep ends, which the 60 seconds below complete.
        power->powerSaver = false;
        power->runningHot = false;
        manualRunning = false;
        advance(60s);
        ASSERT_TRUE(settles([&] { return loop.lastSummary().has_value(); })) << c.reason;
        EXPECT_FALSE(loop.hold());
        EXPECT_TRUE(loop.nextPass());
        loop.stop();
    }
}

TEST_F(IndexerLoopTest, APassOverNoFoldersOnlyWritesItsSummary)
{
    BackgroundIndexer& indexer = make();
    // An empty list ends the pass before it takes the gate: the generation stays 0, no time of a
    // last pass is noted and the pass function is not called.
    test::runTask(indexer.runPass({}));
    EXPECT_EQ(indexer.lastSummary(), u"No folders indexed"_s);
    EXPECT_FALSE(indexer.running());
    EXPECT_FALSE(indexer.lastPass());
    EXPECT_FALSE(indexer.current());
    EXPECT_EQ(indexer.gate(), (PassGate{false, 0}));
    EXPECT_EQ(passCount(), 0);
}

TEST_F(IndexerLoopTest, APassSummaryCountsWholeMinutesOnThePassesClock)
{
    const QUrl folder = pictures(u"Pictures"_s, 1);
    BackgroundIndexer& indexer = make();
    // The latch keeps the pass open while the clock moves 125 seconds, from 09:00:00 to 09:02:05.
    // Whole minutes are counted, so the summary says 2 min, and the last pass is dated by its end.
    steer = [this](const IndexFolders::Request&) {
        latch.wait();
        return IndexFolders::Result{3, 10, 1, false};
    };
    auto passing = indexer.runPass({folder});
    ASSERT_TRUE(settles([&] { return latch.arrived == 1; }));
    clock->advance(125s);
    latch.open = true;
    ASSERT_TRUE(settles([&] { return !indexer.running(); }));
    EXPECT_EQ(indexer.lastSummary(), u"3 new, 10 unchanged, 1 unreadable · 2 min"_s);
    EXPECT_EQ(indexer.lastPass(), at(0, 9, 2, 5));

    // The result's fields are new, unchanged, unreadable and stopped, in this order. The
    // unreadable count is left out when it is 0, 0 minutes reads as "under a minute", and 61
    // minutes are not turned into hours.
    const struct {
        IndexFolders::Result result;
        qint64 minutes;
        const char* text;
    } cases[] = {
        {{3, 10, 0, false}, 0, "3 new, 10 unchanged · under a minute"},
        {{3, 10, 1, false}, 2, "3 new, 10 unchanged, 1 unreadable · 2 min"},
        {{0, 0, 0, true}, 61, "0 new, 0 unchanged · 61 min · stopped"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackgroundIndexer::passSummary(c.result, c.minutes), QString::fromUtf8(c.text));
}

TEST_F(IndexerLoopTest, StopEndsThePassAfterItsFileAndClearsWhatTheLoopShows)
{
    const QUrl folder = pictures(u"Pictures"_s, 1);
    index.addRoot(folder);
    std::atomic<int> reported = 0;
    steer = [&](const IndexFolders::Request& request) {
        request.progress(fileURL(folder.path() + u"/a.png"_s), 0.2);
        request.progress(fileURL(folder.path() + u"/b.png"_s), 0.5);
        request.progress(folder, 1.0);
        // Raised only after all three reports, so the test does not look before the folder's own
        // report has been made.
        ++reported;
        while (!request.flag->isCancelled())
            QThread::msleep(2);
        return IndexFolders::Result{1, 0, 0, request.flag->isCancelled()};
    };
    BackgroundIndexer& loop = make();
    loop.start();
    ASSERT_TRUE(settles([&] { return reported == 1 && loop.current().has_value(); }));
    // Gives reports still on their way time to arrive. Otherwise b.png could be showing merely
    // because the folder's report had not come in yet.
    test::runEventLoop(20ms);
    EXPECT_EQ(loop.current(), fileURL(folder.path() + u"/b.png"_s)) << "the end of the folder is no file";
    EXPECT_TRUE(loop.running());
    // Copied before stopping, so the check below looks at the flag this pass was given, whatever
    // the indexer holds afterwards.
    const std::shared_ptr<CancelFlag> flag = loop.flag();

    loop.stop();
    EXPECT_TRUE(flag->isCancelled());
    // What the loop shows is cleared at once, while the pass itself may still be finishing. Its
    // summary is therefore written later, after the loop is gone, and must not bring a next pass
    // back.
    EXPECT_FALSE(loop.loop());
    EXPECT_FALSE(loop.nextPass());
    EXPECT_FALSE(loop.hold());
    EXPECT_FALSE(loop.current());
    ASSERT_TRUE(settles([&] { return !loop.running(); }));
    EXPECT_EQ(loop.lastSummary(), u"1 new, 0 unchanged · under a minute · stopped"_s);
    EXPECT_FALSE(loop.nextPass()) << "the stopped loop plans nothing";
}

// Going away, the indexer cancels the pass under way and waits for it: the
// pass reports to the indexer and stores into the index, which go next.
TEST_F(IndexerLoopTest, AnIndexerGoingAwayWaitsForThePassUnderWay)
{
    const QUrl folder = pictures(u"Pictures"_s, 1);
    index.addRoot(folder);
    std::atomic<bool> started = false;
    std::atomic<bool> ended = false;
    steer = [&](const IndexFolders::Request& request) {
        started = true;
        while (!request.flag->isCancelled())
            QThread::msleep(2);
        // The file under way is finished before the pass ends.
        QThread::msleep(100);
        request.progress(fileURL(folder.path() + u"/a.png"_s), 0.5);
        // Set as the pass's last act, after its late report. An indexer that did not wait would
        // return from its destructor during the 100 milliseconds above, with this still false.
        ended = true;
        return IndexFolders::Result{1, 0, 0, true};
    };
    make().start();
    ASSERT_TRUE(settles([&] { return started.load(); }));
    indexer.reset();
    EXPECT_TRUE(ended) << "the pass outlived its indexer";
}

TEST_F(IndexerLoopTest, APassWaitsForTheOneUnderWayInOneSecondSteps)
{
    const QUrl first = pictures(u"First"_s, 1);
    const QUrl second = pictures(u"Second"_s, 1);
    steer = [this](const IndexFolders::Request& request) {
        // Only the first folder's pass blocks. The second would run straight through if the gate
        // let it in, so its absence shows that it is waiting.
        if (request.folders.first().fileName() == u"First"_s)
            latch.wait();
        return IndexFolders::Result{1, 0, 0, false};
    };
    BackgroundIndexer& indexer = make();
    auto one = indexer.runPass({first});
    ASSERT_TRUE(settles([&] { return latch.arrived == 1; }));
    auto two = indexer.runPass({second});
    ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; }));
    EXPECT_EQ(clock->sleeps(), QList<Clock::Duration>({1s}));
    latch.open = true;
    // The first pass ends without the clock having moved, so the second is still in its one-second
    // sleep and the generation stays at 1 until the advance below.
    ASSERT_TRUE(settles([&] { return !indexer.running(); }));
    EXPECT_EQ(indexer.gate(), (PassGate{false, 1})) << "the second pass still waits";
    advance(1s);
    ASSERT_TRUE(settles([&] { return indexer.gate().generation == 2 && !indexer.running(); }));
    EXPECT_EQ(passes, QList<QList<QUrl>>({{first}, {second}}));
}

TEST_F(IndexerLoopTest, IndexFolderRefusesTheRootAndSystemFoldersAndQueuesAFolderOnce)
{
    // Keeps the worker from taking the folder, so that the queue can be looked at.
    power->powerSaver = true;
    BackgroundIndexer& indexer = make();
    const QUrl folder = pictures(u"Pictures"_s, 1);
    // A refused folder leaves no trace: it is not queued, starts no worker and is not added to the
    // index's roots.
    for (const QUrl& refused : {fileURL(u"/"_s), fileURL(u"/usr/share"_s), fileURL(u"/proc"_s)})
        test::runTask(indexer.indexFolder(refused));
    EXPECT_TRUE(indexer.queued().isEmpty());
    EXPECT_FALSE(indexer.worker());
    EXPECT_TRUE(index.roots().isEmpty());

    test::runTask(indexer.indexFolder(folder));
    test::runTask(indexer.indexFolder(folder));
    EXPECT_EQ(indexer.queued(), QList<QUrl>({folder}));
    EXPECT_EQ(index.roots(), QList<QUrl>({folder}));
    ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; }));
    EXPECT_EQ(clock->sleeps(), QList<Clock::Duration>({15s})) << "the worker waits out the power saver";
    EXPECT_FALSE(indexer.hold()) << "the worker sets no hold";

    power->powerSaver = false;
    // A held worker looks again after 15 seconds, not after a minute as the loop does.
    advance(15s);
    ASSERT_TRUE(settles([&] { return !indexer.worker(); }));
    EXPECT_EQ(passes, QList<QList<QUrl>>({{folder}}));
    EXPECT_EQ(indexer.lastSummary(), u"1 new, 0 unchanged · under a minute"_s);
    EXPECT_TRUE(indexer.queued().isEmpty());
}

TEST_F(IndexerLoopTest, TheWorkerRunsOnePassPerQueuedFolderInOrder)
{
    const QUrl first = pictures(u"First"_s, 1);
    const QUrl second = pictures(u"Second"_s, 2);
    // Held, so the worker takes nothing before the queue is looked at.
    manualRunning = true;
    BackgroundIndexer& indexer = make();
    // The second mention of the first folder is dropped and the order of first mention is kept.
    indexer.enqueue({first, second, first});
    EXPECT_EQ(indexer.queued(), QList<QUrl>({first, second}));
    ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; }));
    manualRunning = false;
    advance(15s);
    ASSERT_TRUE(settles([&] { return !indexer.worker(); }));
    // Each queued folder gets a pass of its own, and the worker goes from one to the next without
    // another advance of the clock.
    EXPECT_EQ(passes, QList<QList<QUrl>>({{first}, {second}}));
    EXPECT_EQ(indexer.gate().generation, 2);
}

TEST_F(IndexerLoopTest, CancelQueuedWhileTheWorkerIsHeldEndsItWithoutAPass)
{
    manualRunning = true;
    BackgroundIndexer& indexer = make();
    indexer.enqueue({pictures(u"Pictures"_s, 1)});
    ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; }));
    const std::shared_ptr<CancelFlag> flag = indexer.flag();
    // Empties the queue and cancels the flag although no pass is under way. The worker itself
    // stays asleep until its 15 seconds are over, then finds nothing to do and ends.
    indexer.cancelQueued();
    EXPECT_TRUE(indexer.queued().isEmpty());
    EXPECT_TRUE(flag->isCancelled());
    // With the hold lifted, only the cancelling can be the reason that no pass runs.
    manualRunning = false;
    advance(15s);
    ASSERT_TRUE(settles([&] { return !indexer.worker(); }));
    EXPECT_EQ(passCount(), 0);
    EXPECT_FALSE(indexer.lastSummary());
}

TEST_F(IndexerLoopTest, BackgroundPassesArePacedByTheFileAndItsVolume)
{
    const QUrl folder = pictures(u"Filespace"_s, 1);
    struct stat status {};
    ASSERT_EQ(::stat(nativePath(folder).constData(), &status), 0);
    MountEntry lucid;
    // The entry carries the folder's real device number, so that it matches what the system
    // reports for files in it. The second folder is made in the same temporary home but lies
    // outside the mount point, and it must still get the local pace.
    lucid.device = status.st_dev;
    lucid.root = "/";
    lucid.mountPoint = nativePath(folder);
    lucid.fileSystemType = "fuse.lucidfs";
    mounts = {lucid};
    BackgroundIndexer& indexer = make();
    steer = [](const IndexFolders::Request&) { return IndexFolders::Result(); };
    test::runTask(indexer.runPass({folder}));
    ASSERT_EQ(paces.size(), 1);
    // The pace is a function asked per file, so one pass can treat files on different volumes
    // differently: 1.0 on the FUSE mount, 0.05 elsewhere.
    ASSERT_TRUE(paces.first());
    EXPECT_EQ(paces.first()(fileURL(folder.path() + u"/picture0.png"_s)), 1.0);
    EXPECT_EQ(paces.first()(pictures(u"Local"_s, 0)), 0.05);
}

TEST_F(IndexerLoopTest, AMissedSlotIsCaughtUpAtTheEndOfTheLaunchWaitAfterARestart)
{
    const QUrl first = pictures(u"First"_s, 1);
    const QUrl second = pictures(u"Second"_s, 1);
    index.addRoot(first);
    index.addRoot(second);
    {
        // Yesterday at 02:05 the schedule was switched on at 02:00.
        make(at(-1, 2, 5));
        // Switching on stores the current time, 02:05, as the last run. The slot at 02:00 that day
        // therefore does not count as missed, and the next one is today at 02:00.
        indexer->setScheduleEnabled(true);
        EXPECT_EQ(indexer->nextScheduled(), at(0, 2, 0));
        // The indexer goes before its settings are replaced, and the flush puts the values into
        // the file from which the new settings object reads them.
        indexer.reset();
        settings->flush();
    }
    settings = std::make_unique<Defaults>(temp.path() + u"/defaults.json"_s);
    BackgroundIndexer& restarted = make(at(0, 9, 0));
    EXPECT_TRUE(restarted.scheduleEnabled());
    EXPECT_EQ(storedLastRun(), at(-1, 2, 5));
    restarted.startAtLaunch(300s);
    EXPECT_FALSE(restarted.nextPass()) << "background passes are off";
    ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; }));
    EXPECT_FALSE(restarted.scheduleLoop()) << "nothing looks during the launch wait";
    // One second short of the launch wait nothing may be queued, although the slot at 02:00 is
    // already seven hours past.
    advance(299s);
    EXPECT_TRUE(restarted.queued().isEmpty());
    advance(1s);
    ASSERT_TRUE(settles([&] { return passCount() == 2 && !restarted.worker(); }));
    EXPECT_EQ(passes, QList<QList<QUrl>>({{first}, {second}})) << "one pass per indexed folder";
    // The slot at 02:00 lies between the stored run, yesterday at 02:05, and the end of the wait
    // at 09:05. It is caught up once, the run is dated 09:05, and the next slot is tomorrow's.
    EXPECT_EQ(storedLastRun(), at(0, 9, 5));
    EXPECT_EQ(restarted.nextScheduled(), at(1, 2, 0));
    EXPECT_FALSE(restarted.loop());
}

TEST_F(IndexerLoopTest, TheLaunchWaitPrunesRefusedRootsAndStartsTheLoopWhenOn)
{
    const QUrl folder = pictures(u"Pictures"_s, 1);
    index.addRoot(folder);
    // Roots an import or an older program brought in.
    test::RawDatabase(temp / u"index.sqlite"_s)
        .exec("INSERT INTO roots(path, added) VALUES ('/', 1), ('/usr', 2)");
    // Confirms that the index does list the rows written straight into its table, so the shorter
    // list below is the work of startAtLaunch().
    ASSERT_EQ(index.roots().size(), 3);
    settings->set(QString::fromLatin1(BackgroundIndexer::kEnabledKey), true);
    BackgroundIndexer& indexer = make();
    indexer.startAtLaunch(300s);
    // During the wait, the next pass shown is the end of the wait, 09:00 plus 300 seconds,
    // although the loop has not started yet.
    EXPECT_EQ(indexer.nextPass(), at(0, 9, 5));
    EXPECT_TRUE(indexer.launchWait());
    ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; }));
    EXPECT_FALSE(indexer.loop());
    EXPECT_EQ(index.roots(), QList<QUrl>({folder})) << "refused roots are pruned at once";
    advance(300s);
    ASSERT_TRUE(settles([&] { return indexer.lastSummary().has_value(); }));
    EXPECT_TRUE(indexer.loop());
    EXPECT_FALSE(indexer.launchWait());
    EXPECT_EQ(passes, QList<QList<QUrl>>({{folder}}));
}

TEST_F(IndexerLoopTest, SwitchingOnOrMovingTheTimeQueuesNothingUntilTheNextSlot)
{
    index.addRoot(pictures(u"Pictures"_s, 1));
    {
        BackgroundIndexer& indexer = make(at(0, 10, 0));
        indexer.setScheduleEnabled(true);
        // The time is still the default of 02:00, which has passed by 10:00, so the next slot is
        // tomorrow's.
        EXPECT_EQ(indexer.nextScheduled(), at(1, 2, 0));
        ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; }));
        EXPECT_EQ(clock->sleeps().last(), 60s) << "the slot is hours away";
        advance(60s);
        EXPECT_TRUE(indexer.queued().isEmpty());
        EXPECT_EQ(passCount(), 0);
        // Together with the 60 seconds above this makes 16 hours, from 10:00 to exactly 02:00. The
        // schedule sleeps a minute at a time, but one jump is enough because it compares the time
        // again on waking.
        advance(std::chrono::hours(16) - 60s);
        ASSERT_TRUE(settles([&] { return passCount() == 1; })) << "tomorrow at 02:00";
        EXPECT_EQ(storedLastRun(), at(1, 2, 0));
        EXPECT_EQ(indexer.nextScheduled(), at(2, 2, 0));
    }
    {
        // The recorded passes outlive the first indexer, and passCount() has to start from 0 for
        // the second.
        passes.clear();
        BackgroundIndexer& indexer = make(at(0, 22, 59));
        indexer.setScheduleEnabled(true);
        // 23 * 60 is 23:00, one minute after this clock's start, so the 60 seconds below reach the
        // slot on the same day.
        indexer.setScheduleMinutes(23 * 60);
        EXPECT_EQ(indexer.nextScheduled(), at(0, 23, 0));
        ASSERT_TRUE(settles([&] { return clock->sleepers() >= 1; }));
        EXPECT_EQ(passCount(), 0);
        advance(60s);
        ASSERT_TRUE(settles([&] { return passCount() == 1; })) << "at about 23:00 the same day";
        EXPECT_EQ(indexer.nextScheduled(), at(1, 23, 0));
    }
}

TEST_F(IndexerLoopTest, WithoutALastRunNothingIsQueuedButTheNextSlotShows)
{
    index.addRoot(pictures(u"Pictures"_s, 1));
    // Written straight into the settings, because setScheduleEnabled() would also store a last
    // run. Without one, no slot counts as missed, and looking at the schedule does not store one
    // either.
    settings->set(QString::fromLatin1(BackgroundIndexer::kScheduleEnabledKey), true);
    BackgroundIndexer& indexer = make(at(0, 9, 0));
    indexer.startAtLaunch(0s);
    ASSERT_TRUE(settles([&] { return indexer.nextScheduled().has_value(); }));
    EXPECT_EQ(indexer.nextScheduled(), at(1, 2, 0));
    advance(60s);
    EXPECT_TRUE(indexer.queued().isEmpty());
    EXPECT_EQ(passCount(), 0);
    EXPECT_FALSE(storedLastRun().isValid());
}

TEST_F(IndexerLoopTest, TheScheduleSleepsAMinuteAtMostAndASecondAtLeast)
{
    struct Case {
        QDateTime now;
        qint64 minutes;
        Clock::Duration sleep;
    };
    // At 09:00 the slot is 17 hours away and the sleep is cut to 60 seconds. At 01:59:30 the
    // remaining 30 seconds are slept exactly, and the half second left at 01:59:59.5 is raised to
    // a full one.
    const Case cases[] = {
        {at(0, 9, 0), 120, 60s},
        {at(0, 1, 59, 30), 120, 30s},
        {at(0, 1, 59, 59, 500), 120, 1s},
    };
    for (const Case& c : cases) {
        // The case before left the schedule on in the shared settings. Removing the key lets the
        // new indexer start switched off, so its first sleep is measured after the minutes are
        // set.
        settings->remove(QString::fromLatin1(BackgroundIndexer::kScheduleEnabledKey));
        BackgroundIndexer& indexer = make(c.now);
        indexer.setScheduleMinutes(c.minutes);
        indexer.setScheduleEnabled(true);
        ASSERT_TRUE(settles([&] { return clock->sleepers() == 1; })) << qPrintable(c.now.toString());
        EXPECT_EQ(clock->sleeps().last(), c.sleep) << qPrintable(c.now.toString());
    }
}

TEST_F(IndexerLoopTest, ScheduleMinutesAreBoundToOneDay)
{
    BackgroundIndexer& indexer = make();
    // The last minute of a day is 24 * 60 - 1 = 1439, that is 23:59. Values outside the day move
    // to the nearer end instead of wrapping round, and the bounded value is also the one stored.
    const std::pair<qint64, qint64> cases[] = {{5000, 1439}, {-3, 0}, {std::numeric_limits<qint64>::max(), 1439},
                                               {720, 720}};
    for (const auto& [given, kept] : cases) {
        indexer.setScheduleMinutes(given);
        EXPECT_EQ(indexer.scheduleMinutes(), kept) << given;
        EXPECT_EQ(settings->storedInteger(QString::fromLatin1(BackgroundIndexer::kScheduleMinutesKey)), kept);
    }
    // Goes past the setter, so the bound has to be applied on reading as well. The make() below
    // destroys the indexer used above, whose reference is not used after it.
    settings->set(QString::fromLatin1(BackgroundIndexer::kScheduleMinutesKey), qint64(1) << 62);
    EXPECT_EQ(make().scheduleMinutes(), 1439) << "read from the settings";
}

} // namespace
} // namespace tarnwick
