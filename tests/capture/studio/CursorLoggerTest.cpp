/*
 * Checks how pointer positions, clicks and images are logged during a recording and turned into a
 * CursorTrack. The test holds both the pointer and the clock: the logger reads a shared Pointer
 * through GivenPointer and takes the time from a function. Calls run from start through samples,
 * clicks and pauses to stop, and then to finish. Finish is given the time of the first frame,
 * drops what came earlier, takes out completed pauses and counts from that frame as 0. It can be
 * called again with another first frame.
 */
#include "capture/studio/CursorLogger.h"

#include "support/EventLoop.h"

#include <QImage>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The pointer as the test moves it.
struct Pointer {
    QPointF position;
    // Identifies the image now shown; nullopt means that it is not known.
    std::optional<quint64> key;
    // Counts how often the picture itself is read, which shows whether known images are reused.
    int shapesAsked = 0;
    // Set from start to stop only, so a click outside that span has nothing to call.
    std::function<void()> onClick;
    bool started = false;
};

// The logger owns its source through a unique_ptr, so the state lives in a shared Pointer that the
// test can still reach and change.
class GivenPointer final : public PointerSource {
public:
    explicit GivenPointer(std::shared_ptr<Pointer> pointer) : pointer_(std::move(pointer)) {}
    QPointF position() override { return pointer_->position; }
    std::optional<quint64> shapeKey() override { return pointer_->key; }
    std::optional<Image> shape() override
    {
        ++pointer_->shapesAsked;
        QImage picture(16, 24, QImage::Format_ARGB32);
        // The key must be set when a shape is asked for. Keys 7 and 9 give different reds, so
        // their pictures differ.
        picture.fill(QColor::fromRgb(int(*pointer_->key % 255), 0, 0));
        // The hot spot is a quarter of the way in on both axes: 4 of 16 and 6 of 24.
        return Image{picture, QPointF(4, 6), QSizeF(16, 24)};
    }
    void start(std::function<void()> onClick) override
    {
        pointer_->onClick = std::move(onClick);
        pointer_->started = true;
    }
    void stop() override
    {
        pointer_->onClick = nullptr;
        pointer_->started = false;
    }

private:
    std::shared_ptr<Pointer> pointer_;
};

class CursorLoggerTest : public ::testing::Test {
protected:
    // The recorded area: 200 × 100 points from (100, 50).
    std::unique_ptr<CursorLogger> logger(QRectF area = QRectF(100, 50, 200, 100))
    {
        // The clock reads now_ from the fixture at each call, so moving now_ moves the logger's
        // time.
        return std::make_unique<CursorLogger>(area, std::make_unique<GivenPointer>(pointer_), [this] { return now_; });
    }
    void at(double now, QPointF position)
    {
        now_ = now;
        pointer_->position = position;
    }
    void clickAt(double now, QPointF position)
    {
        at(now, position);
        // A failed assertion leaves only this helper, before the empty callback is called; the
        // test itself goes on.
        ASSERT_TRUE(pointer_->onClick);
        pointer_->onClick();
    }

    std::shared_ptr<Pointer> pointer_ = std::make_shared<Pointer>();
    double now_ = 0;
};

TEST_F(CursorLoggerTest, PausesAndTheFirstFrameShapeTheTimeLine)
{
    std::unique_ptr<CursorLogger> log = logger();
    at(9, {100, 50});
    log->start();  // a sample before the first frame
    // Positions become fractions of the area: (150, 75) gives (150 - 100) / 200 = 0.25 and (75 -
    // 50) / 100 = 0.25.
    const struct {
        double t;
        QPointF p;
    } samples[] = {{10, {150, 75}}, {11, {300, 150}}, {12, {350, 0}}, {13, {200, 100}}, {14, {100, 50}}};
    for (const auto& each : samples) {
        at(each.t, each.p);
        log->sample();
    }
    // The pause is reported after the samples were taken and still applies to them. It lasts 1
    // second, so the sample at 13 lands at 13 - 10 - 1 = 2 and the one at 14 at 3.
    log->setPausedAt(12);
    log->resume(13);
    log->setPausedAt(13.5);  // never resumed
    log->stop();
    const CursorTrack track = log->finish(true, 10);
    const QList<CursorTrack::Point> expected{
        {0, 0.25, 0.25, -1},  // the first frame's sample
        {1, 1, 1, -1},        // on the far corner
        // 12 lies at the pause's start: dropped
        {2, 0.5, 0.5, -1},    // at its end: kept, shifted by the whole pause
        {3, 0, 0, -1},        // the open pause is not applied
    };
    EXPECT_EQ(track.points, expected);
    EXPECT_EQ(track.areaWidth, 200);
    EXPECT_TRUE(track.cursorSeparate);
    EXPECT_FALSE(track.cameraOffset);
    EXPECT_FALSE(track.audioTracks);
    // All samples lie before a first frame at 20, so no point is left.
    EXPECT_TRUE(log->finish(false, 20).points.isEmpty());
}

TEST_F(CursorLoggerTest, ClicksOnTheAreaAreKeptAndOthersDropped)
{
    std::unique_ptr<CursorLogger> log = logger();
    at(0, {0, 0});
    log->start();
    EXPECT_TRUE(pointer_->started);
    clickAt(1, {150, 60});     // before the first frame
    clickAt(3, {100, 50});     // the top-left edge
    clickAt(4, {300, 150});    // the bottom-right edge
    clickAt(5, {300.5, 100});  // just outside
    clickAt(6, {200, 49.9});   // just above
    clickAt(7.5, {200, 100});  // in a pause
    clickAt(9, {200, 100});
    // With the first frame at 2, the clicks at 3 and 4 move to 1 and 2. The one at 9 also loses
    // the 1 second pause and lands at 6. Both edges of the area count as inside.
    log->setPausedAt(7);
    log->resume(8);
    log->stop();
    EXPECT_FALSE(pointer_->started);
    log->stop();  // again: nothing more
    const CursorTrack track = log->finish(false, 2);
    const QList<CursorTrack::Point> expected{{1, 0, 0, -1}, {2, 1, 1, -1}, {6, 0.5, 0.5, -1}};
    EXPECT_EQ(track.clicks, expected);
}

TEST_F(CursorLoggerTest, ThinAreasAreNotDividedBy)
{
    // The pointer is 3 right of and 2 below the corner, and these offsets come back unscaled.
    // Dividing by the height of 0.5 would give 4 instead of 2.
    std::unique_ptr<CursorLogger> log = logger(QRectF(100, 50, 1, 0.5));
    at(0, {103, 52});
    log->start();
    log->stop();
    const CursorTrack track = log->finish(false, 0);
    ASSERT_EQ(track.points.size(), 1);
    EXPECT_EQ(track.points[0].x, 3);
    EXPECT_EQ(track.points[0].y, 2);
}

TEST_F(CursorLoggerTest, EachImageIsKeptOnceAndLookedUpAtMostTenTimesASecond)
{
    std::unique_ptr<CursorLogger> log = logger();
    pointer_->key = 7;
    at(1, {150, 75});
    log->start();
    // Start has already looked at key 7 at time 1, which makes it image 0. The step at 1.05 comes
    // 0.05 seconds later, inside the tenth of a second between looks, so key 9 is not noticed
    // until 1.2.
    const struct {
        double t;
        std::optional<quint64> key;
        int shape;
    } steps[] = {
        {1.05, 9, 0},          // too soon to look again
        {1.2, 9, 1},           // a new image
        {1.4, 7, 0},           // seen before: not read again
        {1.6, std::nullopt, 0}, // unknown: the last one holds
    };
    for (const auto& each : steps) {
        pointer_->key = each.key;
        at(each.t, {150, 75});
        log->sample();
    }
    log->stop();
    const CursorTrack track = log->finish(false, 0);
    QList<int> shapes;
    for (const CursorTrack::Point& point : track.points)
        shapes << point.c;
    // The first 0 is the sample taken by start, before the four steps.
    EXPECT_EQ(shapes, (QList<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(pointer_->shapesAsked, 2);
    ASSERT_EQ(track.cursors.size(), 2);
    EXPECT_EQ(track.cursors[0].hotX, 0.25);
    EXPECT_EQ(track.cursors[0].hotY, 0.25);
    EXPECT_EQ(track.cursors[0].width, 16);
    EXPECT_TRUE(QImage::fromData(track.cursors[1].png, "PNG").size() == QSize(16, 24));
    EXPECT_TRUE(logger()->finish(false, 0).cursors.isEmpty()) << "images are counted per track";
    // Only the samples at 1.4 and 1.6 are left. All images stay because points refer to them by
    // index, and dropping one would shift the others.
    const CursorTrack later = log->finish(false, 1.3);
    EXPECT_EQ(later.points.size(), 2) << "samples before the first frame are dropped";
    EXPECT_EQ(later.cursors, track.cursors) << "images seen before it stay";
}

TEST_F(CursorLoggerTest, TheTimerSamplesWhileRunning)
{
    // The clock moves on by 1 each time it is read, so ticks also counts the reads and shows
    // whether sampling goes on.
    int ticks = 0;
    std::unique_ptr<CursorLogger> timed = std::make_unique<CursorLogger>(
        QRectF(0, 0, 100, 100), std::make_unique<GivenPointer>(pointer_), [&] { return double(++ticks); });
    timed->start();
    EXPECT_TRUE(test::spinUntil([&] { return ticks >= 5; }));
    timed->stop();
    const int stopped = ticks;
    // Gives a timer that was still running the time to fire and raise the count.
    test::runEventLoop(std::chrono::milliseconds(100));
    EXPECT_EQ(ticks, stopped) << "no sample after stop";
    EXPECT_GE(timed->finish(false, 0).points.size(), 5);
}

} // namespace
} // namespace tarnwick
