/*
 * Drives a sequence player over small numbered pictures and checks its playhead, range, cache,
 * error text and playback. The fixture writes 40 frames and builds the player on a loader that can
 * hold, fail or release a named file, and on a clock moved by hand. Decodes run in the thread pool
 * and their results arrive through the event loop, so a test seeks or plays, spins the loop until
 * a state is reached and then compares caches, loading sets and signals. A hold or failure meant
 * for the first decodes has to be set before make(), because building the player already starts
 * them.
 */
#include "media/player/SequencePlayer.h"

#include "PlayerFixtures.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

using namespace test::player;
using test::spinUntil;
using Loop = SequencePlayer::Loop;

class SequencePlayerTest : public test::TempFolderTest {
protected:
    // The reference is good until the next make(), which puts a new player in the same pointer and
    // destroys the old one.
    SequencePlayer& make(const ImageSequence& sequence)
    {
        player = std::make_unique<SequencePlayer>(sequence, loads.loader(), clock);
        return *player;
    }
    SequencePlayer& make() { return make(frames); }

    // Waits until no decode is under way.
    void settle()
    {
        // A fatal assertion in a helper ends the helper alone, so after a timeout here the calling
        // test still runs on. Both sets are watched because A and B frames of one position finish
        // separately.
        ASSERT_TRUE(spinUntil([&] { return player->loading().isEmpty() && player->loadingB().isEmpty(); }));
    }
    // Decodes finish in varying order and a QSet lists its values in none, so positions are sorted
    // before they are compared with a range.
    static QList<int> sorted(QList<int> positions)
    {
        std::sort(positions.begin(), positions.end());
        return positions;
    }
    // Both ends are included: range(0, 24) holds 25 positions. A first above the last gives an
    // empty list.
    static QList<int> range(int first, int last)
    {
        QList<int> positions;
        for (int p = first; p <= last; ++p)
            positions.append(p);
        return positions;
    }
    // The prefix goes into the pattern unescaped, so it should hold no characters that are special
    // in a regular expression. Anchoring it keeps a match later in the name from counting.
    QStringList callsOf(const QString& prefix) const
    {
        return loads.calls().filter(QRegularExpression(QLatin1Char('^') + prefix));
    }
    // The timer's firings from now on.
    std::unique_ptr<QSignalSpy> ticks() const { return std::make_unique<QSignalSpy>(player->timer(), &QTimer::timeout); }

    // Declared before the player, so every decode has ended before the
    // files go and after the player has.
    test::player::ScriptedLoader loads;
    // Measured rates follow this clock, which moves when a test advances it. The playback timer is
    // a real QTimer and fires whether or not this clock moves.
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    // Positions count from 0 and frame numbers from 1: position 5 is frame_0006.png, and its grey
    // is greyOf(6). Position 39 is the last.
    ImageSequence frames = writeSequence(temp, QStringLiteral("frame"), 40);
    std::unique_ptr<SequencePlayer> player;
};

TEST_F(SequencePlayerTest, NewPlayerStandsAtTheStartAndDecodesTheFramesAhead)
{
    SequencePlayer& p = make();
    EXPECT_EQ(p.index(), 0);
    EXPECT_EQ(p.inPoint(), 0);
    EXPECT_EQ(p.outPoint(), 39);
    EXPECT_EQ(p.loop(), Loop::loop);
    EXPECT_EQ(p.fps(), 24);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(p.currentFrameNumber(), 1);
    // The playhead and the 24 positions after it are asked for during construction, before the
    // event loop has run, so none can have left the loading set yet.
    EXPECT_EQ(sorted(p.loading().values()), range(0, 24));
    settle();
    EXPECT_EQ(sorted(p.cache().keys()), range(0, 24));
    EXPECT_EQ(sorted(p.order()), range(0, 24));
    EXPECT_EQ(greyLevel(*p.cache().value(7)), greyOf(8));
    // 25 frames of 64 by 36 pixels at 16 bytes a pixel, 36,864 bytes each, make 921,600 bytes.
    EXPECT_EQ(p.cacheBytes(), 25 * 64 * 36 * 16);
    EXPECT_FALSE(p.lastError());
}

// Starting at the end that playback runs towards, or beyond it, jumps to the opposite end. From 20
// or 25 forwards that is 10, from 10 backwards it is 20, and from 15, inside the range, the
// playhead stays. The index is read straight after play(), before a tick can move it.
TEST_F(SequencePlayerTest, OnceModeBringsThePlayheadBackFromTheEndItRunsInto)
{
    struct Case {
        int from;
        int direction;
        int expected;
    };
    SequencePlayer& p = make();
    p.setLoop(Loop::once);
    p.setInPoint(10);
    p.setOutPoint(20);
    for (const Case& c : {Case{20, 1, 10}, Case{25, 1, 10}, Case{10, -1, 20}, Case{15, 1, 15}, Case{15, -1, 15}}) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.direction);
        p.setIndex(c.from);
        p.play(c.direction);
        EXPECT_EQ(p.index(), c.expected);
        EXPECT_TRUE(p.playing());
        EXPECT_EQ(p.direction(), c.direction);
        p.stop();
    }
}

// Position 5 lies before the range 10 to 20, and forwards it has not passed the out point, so
// play() leaves it there. The first tick then finds the playhead outside the range and stops
// without moving it.
TEST_F(SequencePlayerTest, OnceModeOutsideTheRangeStopsOnTheFirstTick)
{
    SequencePlayer& p = make();
    p.setLoop(Loop::once);
    p.setInPoint(10);
    p.setOutPoint(20);
    p.seek(5);
    settle();
    p.play(1);
    EXPECT_EQ(p.index(), 5);
    // play() has already announced its own change by now, so the signal waited for is the stop.
    ASSERT_TRUE(test::waitForSignal(&p, &SequencePlayer::playingChanged));
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(p.index(), 5);
    EXPECT_EQ(p.timer(), nullptr);
}

TEST_F(SequencePlayerTest, LoopModeWrapsAtBothEndsOfTheRange)
{
    struct Case {
        int from;
        int direction;
        int expected;
    };
    for (const Case& c : {Case{20, 1, 10}, Case{10, -1, 20}}) {
        SCOPED_TRACE(c.from);
        SequencePlayer& p = make();
        p.setInPoint(10);
        p.setOutPoint(20);
        // The direction is set before the seek so that the seek's prefetch looks the way playback
        // will go: backwards from 10 the next position is 20.
        p.setDirection(c.direction);
        p.seek(c.from);
        // The frame after the wrap is decoded ahead, or playback would
        // wait at the end for ever.
        EXPECT_TRUE(p.loading().contains(c.expected) || p.cache().contains(c.expected));
        // Each shown position is recorded from the signal, since the timer may tick again before
        // the spin looks and p.index() could already be one further.
        QList<int> shown;
        QObject::connect(&p, &SequencePlayer::indexChanged, &p, [&] { shown.append(p.index()); });
        p.play(c.direction);
        ASSERT_TRUE(spinUntil([&] { return !shown.isEmpty(); }));
        EXPECT_EQ(shown.first(), c.expected);
        EXPECT_EQ(greyLevel(*p.cache().value(c.expected)), greyOf(c.expected + 1));
        p.stop();
    }
}

// At 20 going forwards, one tick both reverses the direction and steps to 19. A turn that used up
// a tick of its own would show the end frame twice as long as the others.
TEST_F(SequencePlayerTest, PingPongTurnsAtTheEndOnTheSameTick)
{
    SequencePlayer& p = make();
    p.setLoop(Loop::pingPong);
    p.setInPoint(10);
    p.setOutPoint(20);
    p.seek(20);
    // Position 19 has to be decoded before playback starts, or the tick would wait for it and the
    // turn could not be seen on its own.
    settle();
    ASSERT_TRUE(p.cache().contains(19));
    p.play(1);
    ASSERT_TRUE(test::waitForSignal(&p, &SequencePlayer::indexChanged));
    EXPECT_EQ(p.index(), 19);
    EXPECT_EQ(p.direction(), -1);
}

// With in and out both at 15 there is nowhere to step to, so a tick changes the direction and
// leaves the index alone. The directions run -1, 1, -1, 1 and indexChanged stays silent.
TEST_F(SequencePlayerTest, PingPongOverOnePositionTurnsOnEveryTickAndStays)
{
    SequencePlayer& p = make();
    p.setLoop(Loop::pingPong);
    p.setInPoint(15);
    p.setOutPoint(15);
    p.seek(15);
    settle();
    QList<int> directions;
    QObject::connect(&p, &SequencePlayer::directionChanged, &p, [&] { directions.append(p.direction()); });
    QSignalSpy moves(&p, &SequencePlayer::indexChanged);
    p.play(1);
    ASSERT_TRUE(spinUntil([&] { return directions.size() >= 4; }));
    EXPECT_EQ(directions.mid(0, 4), (QList<int>{-1, 1, -1, 1}));
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(p.index(), 15);
}

// The setters keep the points as given, even crossed, and playback takes the lower as start and
// the higher as end. From 17 it shows 18, 19 and 20, then wraps to 10.
TEST_F(SequencePlayerTest, InPointAfterOutPointPlaysBetweenTheTwo)
{
    SequencePlayer& p = make();
    p.setInPoint(20);
    p.setOutPoint(10);
    p.seek(17);
    QList<int> shown;
    QObject::connect(&p, &SequencePlayer::indexChanged, &p, [&] { shown.append(p.index()); });
    p.play(1);
    ASSERT_TRUE(spinUntil([&] { return shown.size() >= 6; }));
    EXPECT_EQ(shown.mid(0, 6), (QList<int>{18, 19, 20, 10, 11, 12}));
}

// Unlike the plain setters, marking never leaves the points crossed. With out at 10, marking in at
// 15 pulls out to 15 as well; with in at 20, marking out at 5 pulls in down to 5. A mark inside
// the range leaves the other point where it was.
TEST_F(SequencePlayerTest, MarkingAnEndPastTheOtherMovesTheOther)
{
    struct Case {
        const char* name;
        int in;
        int out;
        int index;
        bool markIn;
        int expectedIn;
        int expectedOut;
    };
    const Case cases[] = {
        {"in after out", 0, 10, 15, true, 15, 15},
        {"out before in", 20, 39, 5, false, 5, 5},
        {"in inside", 0, 39, 7, true, 7, 39},
        {"out inside", 3, 39, 30, false, 3, 30},
    };
    SequencePlayer& p = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.setInPoint(c.in);
        p.setOutPoint(c.out);
        p.setIndex(c.index);
        c.markIn ? p.markIn() : p.markOut();
        EXPECT_EQ(p.inPoint(), c.expectedIn);
        EXPECT_EQ(p.outPoint(), c.expectedOut);
    }
    p.resetInOut();
    EXPECT_EQ(p.inPoint(), 0);
    EXPECT_EQ(p.outPoint(), 39);
}

TEST_F(SequencePlayerTest, SeekClampsToTheSequenceAndTheSamePositionLoadsNothing)
{
    SequencePlayer& p = make();
    // The lowest int is included because a clamp that first did arithmetic on the target could
    // overflow.
    for (const auto& [to, expected] : {std::pair{-5, 0}, {std::numeric_limits<int>::min(), 0}, {1000, 39}, {17, 17}}) {
        p.seek(to);
        EXPECT_EQ(p.index(), expected) << to;
    }
    settle();
    const qsizetype started = loads.calls().size();
    QSignalSpy loading(&p, &SequencePlayer::loadingChanged);
    QSignalSpy moved(&p, &SequencePlayer::indexChanged);
    p.seek(17);
    // Setting the playhead directly starts no loads either.
    p.setIndex(35);
    EXPECT_EQ(loading.count(), 0);
    EXPECT_EQ(moved.count(), 1);
    EXPECT_TRUE(p.loading().isEmpty());
    // A decode started by mistake might still be queued in the pool, so the pool is emptied before
    // the loader's calls are counted again.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_EQ(loads.calls().size(), started);
}

// The interval is 1000 ms divided by the rate and rounded: 24 gives 41.67, so 42, and 12 gives
// 83.33, so 83. Rates below 1, including 0, negatives and NaN, count as 1 and give 1000. The timer
// exists while playing and is gone after stop().
TEST_F(SequencePlayerTest, TimerRunsAtTheRateWithOneSecondForSlowOrNoRates)
{
    struct Case {
        double fps;
        int interval;
    };
    SequencePlayer& p = make();
    for (const Case& c : {Case{0.5, 1000}, Case{0, 1000}, Case{1, 1000}, Case{-3, 1000},
                          Case{std::numeric_limits<double>::quiet_NaN(), 1000}, Case{24, 42}, Case{12, 83},
                          Case{60, 17}}) {
        SCOPED_TRACE(c.fps);
        p.setFps(c.fps);
        p.play(1);
        ASSERT_NE(p.timer(), nullptr);
        EXPECT_EQ(p.timer()->interval(), c.interval);
        EXPECT_TRUE(p.timer()->isActive());
        EXPECT_EQ(p.timer()->timerType(), Qt::PreciseTimer);
        p.stop();
        EXPECT_EQ(p.timer(), nullptr);
    }
}

// The spy is attached after the first play(), so it counts from there: two rate changes, a second
// play() and the stop make four. A rate set while stopped is kept for later and creates no timer.
TEST_F(SequencePlayerTest, ChangingTheRateWhilePlayingRestartsTheTimerAtOnce)
{
    SequencePlayer& p = make();
    p.play(1);
    QSignalSpy restarts(&p, &SequencePlayer::timerChanged);
    p.setFps(12);
    EXPECT_EQ(restarts.count(), 1);
    EXPECT_EQ(p.timer()->interval(), 83);
    // The same rate again restarts it all the same.
    p.setFps(12);
    EXPECT_EQ(restarts.count(), 2);
    p.play(1);
    EXPECT_EQ(restarts.count(), 3);
    p.stop();
    p.setFps(30);
    EXPECT_EQ(restarts.count(), 4);  // the stop
    EXPECT_EQ(p.timer(), nullptr);
}

TEST_F(SequencePlayerTest, PlayheadWaitsForANextFrameStillDecoding)
{
    // This is position 5, the one right after the playhead at 4. The hold is placed before make()
    // because position 5 is among the first decodes.
    loads.hold(QStringLiteral("frame_0006.png"));
    SequencePlayer& p = make();
    p.seek(4);
    ASSERT_TRUE(spinUntil([&] { return p.cache().contains(4); }));
    p.play(1);
    // The spy needs a live timer, so it is made after play(). Three firings show that ticks go on
    // while the playhead stays put, and a tick that shows no frame adds nothing to the measured
    // rate.
    const auto fired = ticks();
    ASSERT_TRUE(spinUntil([&] { return fired->count() >= 3; }));
    EXPECT_EQ(p.index(), 4);
    EXPECT_EQ(p.measuredFPS(), 0);
    EXPECT_TRUE(p.loading().contains(5));
    loads.release(QStringLiteral("frame_0006.png"));
    ASSERT_TRUE(spinUntil([&] { return p.index() >= 5; }));
    EXPECT_GE(p.measuredFPS(), 1);
}

// A flush raises the generation, and a decode started under an earlier one is ignored when it
// ends. The first frame is held and set to fail, so its failure arrives after the flush and must
// change neither the error, the cache nor the loading set.
TEST_F(SequencePlayerTest, ResultOfAFlushedCacheIsDroppedWithoutAMessage)
{
    loads.hold(QStringLiteral("frame_0001.png"));
    loads.fail(QStringLiteral("frame_0001.png"));
    SequencePlayer& p = make();
    ASSERT_TRUE(loads.waitForCall(QStringLiteral("frame_0001.png")));
    ASSERT_TRUE(spinUntil([&] { return p.loading() == QSet<int>{0}; }));
    p.invalidateCache();
    EXPECT_EQ(p.generation(), 1);
    EXPECT_TRUE(p.cache().isEmpty());
    EXPECT_TRUE(p.order().isEmpty());
    EXPECT_TRUE(p.loading().isEmpty());
    EXPECT_EQ(p.cacheBytes(), 0);
    loads.release(QStringLiteral("frame_0001.png"));
    QThreadPool::globalInstance()->waitForDone();
    // The pool being done means the decode has ended, but its result may still be queued for this
    // thread. Delivering the posted events makes the checks below see its effect, if it had one.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(p.lastError());
    EXPECT_TRUE(p.loading().isEmpty());
    EXPECT_TRUE(p.cache().isEmpty());
    loads.heal(QStringLiteral("frame_0001.png"));
    p.prefetch();
    settle();
    EXPECT_EQ(greyLevel(*p.cache().value(0)), greyOf(1));
}

// B has 10 frames against A's 40, so positions from 10 on are decoded for A alone. The loader's
// calls are counted as well as the cache, since a request past the end could fail without leaving
// a trace in it.
TEST_F(SequencePlayerTest, ShorterBSequenceIsNeverAskedPastItsEnd)
{
    constexpr qint64 frameBytes = 64 * 36 * 16;
    const ImageSequence shortB = writeSequence(temp, QStringLiteral("b"), 10);
    SequencePlayer& p = make();
    p.setSequenceB(shortB);
    EXPECT_EQ(p.generation(), 0);  // setting B alone touches no cache
    p.invalidateCache();
    p.prefetch();
    settle();
    EXPECT_EQ(sorted(p.cacheB().keys()), range(0, 9));
    EXPECT_EQ(greyLevel(*p.cacheB().value(9)), greyOf(10));
    EXPECT_EQ(sorted(p.cache().keys()), range(0, 24));
    // Both maps share the order and the byte count.
    EXPECT_EQ(sorted(p.order()), range(0, 24));
    EXPECT_EQ(p.cacheBytes(), (25 + 10) * frameBytes);
    const qsizetype asked = callsOf(QStringLiteral("b_")).size();
    EXPECT_EQ(asked, 10);
    p.seek(20);
    settle();
    EXPECT_EQ(callsOf(QStringLiteral("b_")).size(), asked);
    EXPECT_EQ(sorted(p.cacheB().keys()), range(0, 9));
}

TEST_F(SequencePlayerTest, FailedFrameNamesItsFileUntilALoadSucceeds)
{
    // Position 25 is just past the first 25 positions, so the failure stays unseen until the
    // playhead moves to 1.
    loads.fail(QStringLiteral("frame_0026.png"));
    SequencePlayer& p = make();
    settle();
    EXPECT_FALSE(p.lastError());
    p.seek(1);  // asks for position 25 alone
    settle();
    EXPECT_EQ(p.lastError(), QStringLiteral("frame_0026.png: Damaged EXR: scripted"));
    EXPECT_FALSE(p.cache().contains(25));
    // Asked for again by every prefetch; the next load that works clears it.
    loads.hold(QStringLiteral("frame_0026.png"));
    p.prefetch();
    EXPECT_TRUE(p.loading().contains(25));
    loads.heal(QStringLiteral("frame_0026.png"));
    loads.release(QStringLiteral("frame_0026.png"));
    settle();
    EXPECT_TRUE(p.cache().contains(25));
    EXPECT_FALSE(p.lastError());
}

// Position 25 is decoded for A and B together, and a success of either clears the error. A's frame
// is therefore held until the B message has been read; releasing it clears the message although
// B's frame never loaded.
TEST_F(SequencePlayerTest, FailedBFrameNamesTheBFile)
{
    const ImageSequence b = writeSequence(temp, QStringLiteral("b"), 30);
    SequencePlayer& p = make();
    p.setSequenceB(b);
    p.invalidateCache();
    p.prefetch();
    settle();
    loads.fail(QStringLiteral("b_0026.png"));
    loads.hold(QStringLiteral("frame_0026.png"));
    p.seek(1);
    ASSERT_TRUE(spinUntil([&] { return p.lastError().has_value(); }));
    EXPECT_EQ(p.lastError(), QStringLiteral("b_0026.png: Damaged EXR: scripted"));
    EXPECT_FALSE(p.cacheB().contains(25));
    loads.release(QStringLiteral("frame_0026.png"));
    settle();
    EXPECT_FALSE(p.lastError());
}

TEST_F(SequencePlayerTest, MeasuredRateCountsTheFramesOfTheLastSecondAndStopClearsIt)
{
    SequencePlayer& p = make();
    settle();
    QList<Clock::Duration> shown;
    QObject::connect(&p, &SequencePlayer::indexChanged, &p, [&] { shown.append(clock->now()); });
    // The expected rate is worked out from the recorded times instead of being written down,
    // because the real timer may show more than one frame per step. A frame exactly one second old
    // still counts, as the 1000 ms step checks, and the 1 ms step after it pushes such a frame
    // out.
    const auto expected = [&] {
        const Clock::Duration now = clock->now();
        return double(std::count_if(shown.begin(), shown.end(),
                                    [&](Clock::Duration at) { return now - at <= std::chrono::seconds(1); }));
    };
    p.play(1);
    for (const auto step : {std::chrono::milliseconds(0), std::chrono::milliseconds(0), std::chrono::milliseconds(0),
                            std::chrono::milliseconds(1500), std::chrono::milliseconds(500),
                            std::chrono::milliseconds(1000), std::chrono::milliseconds(1)}) {
        clock->advance(step);
        const qsizetype before = shown.size();
        ASSERT_TRUE(spinUntil([&] { return shown.size() > before; }));
        EXPECT_EQ(p.measuredFPS(), expected()) << shown.size();
        EXPECT_EQ(p.shownAt().size(), qsizetype(expected()));
    }
    EXPECT_LT(p.measuredFPS(), double(shown.size()));
    p.stop();
    EXPECT_EQ(p.measuredFPS(), 0);
    EXPECT_TRUE(p.shownAt().isEmpty());
}

// A budget of six frames is 221,184 bytes, and the window shrinks to fit it. At 20 it covers 18 to
// 23, so the seek decodes just the ones among those six that are not cached.
TEST_F(SequencePlayerTest, CacheKeepsToItsByteBudgetAndDecodesOnlyWhatFits)
{
    constexpr qint64 frameBytes = 64 * 36 * 16;
    SequencePlayer& p = make();
    p.setCacheBudget(6 * frameBytes);
    settle();
    // Six positions fit: the playhead, three ahead, two behind (none here).
    EXPECT_EQ(p.cacheBytes(), 6 * frameBytes);
    EXPECT_EQ(p.cache().size(), 6);
    for (int position : {0, 1, 2, 3})
        EXPECT_TRUE(p.cache().contains(position)) << position;
    EXPECT_EQ(p.order().size(), 6);

    // What the seek needs and the cache does not hold yet.
    qsizetype missing = 0;
    for (int position : {18, 19, 20, 21, 22, 23})
        missing += p.cache().contains(position) ? 0 : 1;
    const qsizetype before = loads.calls().size();
    p.seek(20);
    settle();
    EXPECT_EQ(loads.calls().mid(before).size(), missing);
    for (int position : {18, 19, 20, 21, 22, 23})
        EXPECT_TRUE(p.cache().contains(position)) << position;
    EXPECT_LE(p.cacheBytes(), p.cacheBudget());
}

// Even when a single frame exceeds the budget, the playhead and the next position are kept: 73,728
// bytes held against a budget of 18,432. Without the next frame playback would wait for it for
// ever.
TEST_F(SequencePlayerTest, FramesLargerThanTheBudgetKeepThePlayheadAndStillPlay)
{
    constexpr qint64 frameBytes = 64 * 36 * 16;
    SequencePlayer& p = make();
    p.setCacheBudget(frameBytes / 2);
    settle();
    EXPECT_EQ(sorted(p.cache().keys()), (QList<int>{0, 1}));
    p.seek(30);
    settle();
    EXPECT_EQ(sorted(p.cache().keys()), (QList<int>{30, 31}));
    EXPECT_EQ(p.cacheBytes(), 2 * frameBytes);
    p.play(1);
    ASSERT_TRUE(spinUntil([&] { return p.index() >= 34; }));
    EXPECT_LE(p.cache().size(), 3);
}

// A new layer makes the decoded frames useless, so setLayer() flushes once and asks for all 25
// positions again straight away. Setting the layer already in use does nothing.
TEST_F(SequencePlayerTest, AnotherLayerFlushesTheCacheAndDecodesAgain)
{
    SequencePlayer& p = make();
    settle();
    QSignalSpy flushes(&p, &SequencePlayer::generationChanged);
    p.setLayer(QStringLiteral("diffuse"));
    EXPECT_EQ(flushes.count(), 1);
    EXPECT_EQ(p.loading().size(), 25);
    p.setLayer(QStringLiteral("diffuse"));
    EXPECT_EQ(flushes.count(), 1);
    settle();
    EXPECT_EQ(p.cache().size(), 25);
}

TEST_F(SequencePlayerTest, LoadingAnotherSequenceStopsAndStartsItOver)
{
    const ImageSequence other = writeSequence(temp, QStringLiteral("other"), 10);
    SequencePlayer& p = make();
    p.setLayer(QStringLiteral("diffuse"));
    p.setFps(48);
    p.setInPoint(5);
    p.seek(12);
    p.play(1);
    // The layer change above has already raised the generation, so load() is checked against the
    // current number, not a fixed one.
    const int generation = p.generation();
    p.load(other);
    EXPECT_FALSE(p.playing());
    EXPECT_EQ(p.timer(), nullptr);
    EXPECT_EQ(p.sequence(), other);
    EXPECT_EQ(p.fps(), 24);
    EXPECT_EQ(p.index(), 0);
    EXPECT_EQ(p.inPoint(), 0);
    EXPECT_EQ(p.outPoint(), 9);
    EXPECT_EQ(p.layer(), QString());
    EXPECT_EQ(p.generation(), generation + 1);
    // The other sequence has 10 frames, so the window ends at its last position, 9, instead of 24.
    EXPECT_EQ(sorted(p.loading().values()), range(0, 9));
    settle();
    EXPECT_EQ(p.cache().value(3)->url().fileName(), QStringLiteral("other_0004.png"));
}

// With no frames both range points rest at 0 instead of -1, a seek stays at 0, and no load starts.
// The frame number is empty even after the index is set directly to 3.
TEST_F(SequencePlayerTest, SequenceWithoutFramesDecodesNothing)
{
    SequencePlayer& p = make(ImageSequence(QUrl::fromLocalFile(temp.path()), QStringLiteral("none_"), 4,
                                           QStringLiteral("png"), {}));
    EXPECT_FALSE(p.currentFrameNumber());
    EXPECT_EQ(p.inPoint(), 0);
    EXPECT_EQ(p.outPoint(), 0);
    p.seek(5);
    p.prefetch();
    EXPECT_EQ(p.index(), 0);
    EXPECT_TRUE(p.loading().isEmpty());
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(loads.calls().isEmpty());
    p.setIndex(3);
    EXPECT_FALSE(p.currentFrameNumber());
}

// The texts must match exactly: a different case, a shorter form or the name of an enumerator is
// not found, and the lookup gives an empty result instead of a default.
TEST(SequencePlayerNames, RawValuesNameEveryCaseInOrder)
{
    QStringList loops;
    for (SequencePlayer::Loop value : SequencePlayer::allLoops())
        loops << SequencePlayer::rawValue(value);
    EXPECT_EQ(loops, QStringList({"Once", "Loop", "Ping-pong"}));
    QStringList compares;
    for (SequencePlayer::Compare value : SequencePlayer::allCompares())
        compares << SequencePlayer::rawValue(value);
    EXPECT_EQ(compares, QStringList({"Off", "Wipe", "Overlay", "Difference"}));
    QStringList transforms;
    for (SequencePlayer::DisplayTransform value : SequencePlayer::allTransforms())
        transforms << SequencePlayer::rawValue(value);
    EXPECT_EQ(transforms, QStringList({"sRGB", "Rec.709", "Linear (raw)"}));
    QStringList channels;
    for (SequencePlayer::ChannelView value : SequencePlayer::allChannelViews())
        channels << SequencePlayer::rawValue(value);
    EXPECT_EQ(channels, QStringList({"RGB", "R", "G", "B", "A", "L"}));

    EXPECT_EQ(SequencePlayer::loopNamed("Ping-pong"), SequencePlayer::Loop::pingPong);
    EXPECT_EQ(SequencePlayer::compareNamed("Off"), SequencePlayer::Compare::none);
    EXPECT_EQ(SequencePlayer::transformNamed("Linear (raw)"), SequencePlayer::DisplayTransform::linear);
    EXPECT_EQ(SequencePlayer::channelViewNamed("L"), SequencePlayer::ChannelView::luminance);
    for (const char* unknown : {"", "once", "None", "Linear", "l"}) {
        EXPECT_FALSE(SequencePlayer::loopNamed(unknown)) << unknown;
        EXPECT_FALSE(SequencePlayer::compareNamed(unknown)) << unknown;
        EXPECT_FALSE(SequencePlayer::transformNamed(unknown)) << unknown;
        EXPECT_FALSE(SequencePlayer::channelViewNamed(unknown)) << unknown;
    }
}

} // namespace
} // namespace tarnwick
