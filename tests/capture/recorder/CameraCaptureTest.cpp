/*
 * Feeds CameraCapture with made pictures in place of a camera and decodes the movie it writes.
 * GivenFrames only stores the callback that the capture passes to start(); give() calls it and
 * waits for picturesSeen() to rise, so the pictures go in one at a time. The capture owns the
 * GivenFrames, while the fixture reaches the same callback through the shared State. Stopping and
 * discarding are tasks that runTask() drives to their end before the file is looked at. The last
 * two tests turn to the real camera source and to the question for access.
 */
#include "MovieFixtures.h"

#include "capture/recorder/CameraCapture.h"
#include "capture/recorder/CaptureDevices.h"
#include "capture/recorder/CaptureSourceError.h"
#include "platform/files/NativePath.h"
#include "platform/media/HostClock.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QFileInfo>
#include <QCameraDevice>
#include <QMediaDevices>

#include <gtest/gtest.h>

#include <mutex>

namespace tarnwick {
namespace {

constexpr qint64 kSecond = HostClock::kNanosPerSecond;

// The camera's pictures as a test gives them.
class GivenFrames final : public CameraFrames {
public:
    // The lock guards the callback against start() and stop() coming from another thread. started
    // is not reset by stop(), so it tells whether the source was ever started.
    struct State {
        std::mutex lock;
        Deliver deliver;
        std::optional<QString> device;
        bool started = false;
    };
    explicit GivenFrames(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void start(const std::optional<QString>& deviceID, Deliver deliver) override
    {
        std::lock_guard guard(state_->lock);
        state_->device = deviceID;
        state_->deliver = std::move(deliver);
        state_->started = true;
    }
    void stop() override
    {
        std::lock_guard guard(state_->lock);
        // With the callback gone, a give() after the stop fails at its own check instead of
        // calling into nothing.
        state_->deliver = nullptr;
    }

private:
    std::shared_ptr<State> state_;
};

class CameraCaptureTest : public test::TempFolderTest {
protected:
    std::unique_ptr<CameraCapture> camera(const QString& name)
    {
        return std::make_unique<CameraCapture>(fileURL(temp / name), std::make_unique<GivenFrames>(state_));
    }

    // Gives one picture and waits until the capture has looked at it.
    void give(CameraCapture& capture, MediaSample sample)
    {
        // Read before the picture is delivered. Read afterwards, it could already include this
        // picture, and the wait below would not end.
        const qint64 seen = capture.picturesSeen();
        {
            // The lock is held during the call, so the callback must not start or stop the source
            // on this same thread.
            std::lock_guard guard(state_->lock);
            ASSERT_TRUE(state_->deliver);
            // The capture gets a function that makes the picture, not the picture itself. The
            // sample is captured by value so that the function stays valid after give() returns.
            state_->deliver([sample] { return std::optional(sample); });
        }
        ASSERT_TRUE(test::spinUntil([&] { return capture.picturesSeen() > seen; }));
    }

    // `count` pictures of 1281 × 721, 1/30 s apart from `from`.
    void giveRun(CameraCapture& capture, qint64 from, int count)
    {
        // Multiplying before dividing keeps rounding from adding up: picture 1 lies 33,333,333 ns
        // after the start and picture 30 exactly one second.
        for (int index = 0; index < count; ++index)
            give(capture, test::bgraSample(1281, 721, index, from + index * kSecond / 30));
    }

    std::shared_ptr<GivenFrames::State> state_ = std::make_shared<GivenFrames::State>();
};

TEST_F(CameraCaptureTest, OddPicturesMakeAnEvenQuickTimeMovieThatBeginsAtTheFirstPicture)
{
    // The earlier file lies at the very path the capture will write to, so the same path is
    // checked as removed after the start and probed as the new movie after the stop.
    const QString old = temp.file(QStringLiteral("Tracks/cam.camera.mov"), "an earlier recording's");
    std::unique_ptr<CameraCapture> capture = camera(QStringLiteral("Tracks/cam.camera.mov"));
    capture->start(QStringLiteral("cam-2"));
    EXPECT_EQ(state_->device, "cam-2");
    EXPECT_FALSE(QFileInfo::exists(old)) << "the old movie goes at the start";
    const qint64 first = HostClock::nowNanos();
    giveRun(*capture, first, 30);
    ASSERT_TRUE(capture->firstHost());
    EXPECT_NEAR(*capture->firstHost(), HostClock::secondsFromNanos(first), 1e-6)
        << "a camera on the host clock keeps its times";
    // True means that a movie was kept. It is read only after this, once the task has finished the
    // file.
    EXPECT_TRUE(test::runTask(capture->stop()));

    const QJsonArray streams = test::probedStreams(old);
    ASSERT_EQ(streams.size(), 1);
    const QJsonObject video = streams[0].toObject();
    EXPECT_EQ(video.value("codec_name").toString(), "h264");
    // Both odd sides come out one smaller, 1281 as 1280 and 721 as 720, since video with halved
    // colour planes needs even sides.
    EXPECT_EQ(video.value("width").toInt(), 1280);
    EXPECT_EQ(video.value("height").toInt(), 720);
    EXPECT_TRUE(test::probedFormat(old).value("format_name").toString().contains("mov"));
    const std::vector<test::DecodedFrame> frames = test::decodedFrames(old);
    ASSERT_EQ(frames.size(), 30u);
    // Times in the movie count from its first picture; where that picture lies on the host clock
    // is told only by firstHost().
    EXPECT_EQ(frames.front().seconds, 0);
}

TEST_F(CameraCaptureTest, ACameraOnItsOwnClockIsMovedOntoTheHostClock)
{
    std::unique_ptr<CameraCapture> capture = camera(QStringLiteral("far.mov"));
    capture->start(std::nullopt);
    const qint64 host = HostClock::nowNanos();
    // The pictures are stamped 10 s in the past, too far off for the host clock, so the capture
    // moves them to about now. The half second allowed below covers the time until the first
    // picture arrives.
    giveRun(*capture, host - 10 * kSecond, 3);
    ASSERT_TRUE(capture->firstHost());
    EXPECT_NEAR(*capture->firstHost(), HostClock::secondsFromNanos(host), 0.5);
    EXPECT_TRUE(test::runTask(capture->stop()));
}

TEST_F(CameraCaptureTest, StoppingBeforeAnyPictureLeavesNoMovie)
{
    std::unique_ptr<CameraCapture> capture = camera(QStringLiteral("none.mov"));
    capture->start(std::nullopt);
    // Without a picture there is nothing to keep: the stop gives false, no file exists and
    // firstHost() stays empty.
    EXPECT_FALSE(test::runTask(capture->stop()));
    EXPECT_FALSE(QFileInfo::exists(temp / "none.mov"));
    EXPECT_FALSE(capture->firstHost());
}

TEST_F(CameraCaptureTest, APauseIsTakenOutOfTheMovie)
{
    std::unique_ptr<CameraCapture> capture = camera(QStringLiteral("paused.mov"));
    capture->start(std::nullopt);
    const qint64 first = HostClock::nowNanos();
    giveRun(*capture, first, 30);
    capture->setPaused(true);
    // Paused pictures still count as seen, otherwise give() would wait in vain; they are just not
    // written. 90 pictures at 30 a second fill the time from 1 s to 4 s.
    giveRun(*capture, first + kSecond, 90);  // the three paused seconds
    capture->setPaused(false);
    // Set before the next picture goes in. That picture is stamped 4 s after the first and lands
    // at 1 s, right behind the one at 29/30 s.
    capture->setPauseShift(3.0);
    giveRun(*capture, first + 4 * kSecond, 30);
    EXPECT_TRUE(test::runTask(capture->stop()));
    const std::vector<test::DecodedFrame> frames = test::decodedFrames(temp / "paused.mov");
    ASSERT_EQ(frames.size(), 60u) << "the paused pictures are missing";
    for (std::size_t at = 1; at < frames.size(); ++at)
        EXPECT_NEAR(frames[at].seconds - frames[at - 1].seconds, 1.0 / 30, 0.002) << "no gap, at " << at;
    // The last picture is stamped 4 s + 29/30 s, and less the 3 s of pause that is 59/30 s.
    EXPECT_NEAR(frames.back().seconds, 59.0 / 30, 0.002) << "3 s earlier than without the pause";
}

TEST_F(CameraCaptureTest, DiscardingRemovesTheMovieAndPicturesAfterStopAreIgnored)
{
    std::unique_ptr<CameraCapture> capture = camera(QStringLiteral("discarded.mov"));
    capture->start(std::nullopt);
    giveRun(*capture, HostClock::nowNanos(), 5);
    CameraFrames::Deliver late;
    {
        std::lock_guard guard(state_->lock);
        // Copied while the callback is still there, because stopping the source clears it.
        late = state_->deliver;
    }
    test::runTask(capture->discard());
    EXPECT_FALSE(QFileInfo::exists(temp / "discarded.mov"));
    const qint64 seen = capture->picturesSeen();
    late([] { return std::optional(test::bgraSample(64, 64, 0, HostClock::nowNanos())); });
    // The late picture is counted although it is not used, which shows that the capture has looked
    // at it before the file is checked.
    ASSERT_TRUE(test::spinUntil([&] { return capture->picturesSeen() > seen; }));
    EXPECT_FALSE(QFileInfo::exists(temp / "discarded.mov")) << "no new movie after the stop";
}

TEST_F(CameraCaptureTest, AFolderThatCannotBeMadeStartsNoCamera)
{
    // A plain file stands where the folder should be, so the folder cannot be made. The start has
    // to throw before it touches the camera source.
    temp.file(QStringLiteral("plain"), "a file, not a folder");
    std::unique_ptr<CameraCapture> capture = camera(QStringLiteral("plain/cam.mov"));
    EXPECT_THROW(capture->start(std::nullopt), Error);
    EXPECT_FALSE(state_->started);
}

TEST_F(CameraCaptureTest, WithoutACameraTheStartSaysSo)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    // Without a source of its own passed in, the capture uses the real one.
    CameraCapture capture(fileURL(temp / "real.mov"));
    try {
        capture.start(QStringLiteral("no such camera"));
        FAIL() << "started without a camera";
    } catch (const CaptureSourceError& error) {
        EXPECT_EQ(error.message(), CaptureSourceError::noDevice(CaptureSourceError::Kind::camera).message());
    }
    // A stop after a failed start is allowed and reports that no movie was kept.
    EXPECT_FALSE(test::runTask(capture.stop()));
    EXPECT_FALSE(QFileInfo::exists(temp / "real.mov"));
}

TEST_F(CameraCaptureTest, AccessIsAskedOnlyWhileUndecided)
{
    using Access = CaptureDevices::Access;
    // For the settled cases the answer is the opposite of the expected result, so using it by
    // mistake would show. Only notDecided may ask, and then the answer decides.
    const struct {
        Access access;
        bool answer;
        bool allowed;
        int asked;
    } cases[] = {
        {Access::granted, false, true, 0},
        {Access::denied, true, false, 0},
        {Access::notDecided, true, true, 1},
        {Access::notDecided, false, false, 1},
    };
    for (const auto& each : cases) {
        int asked = 0;
        CaptureDevices devices = CaptureDevices::standard();
        devices.access = [&](CaptureDevices::Media) { return each.access; };
        // The coroutine uses its captures by reference; they stay alive because runTask() finishes
        // the task within this turn of the loop.
        devices.ask = [&](CaptureDevices::Media) -> QCoro::Task<bool> {
            ++asked;
            co_return each.answer;
        };
        EXPECT_EQ(test::runTask(devices.requestAccess(CaptureDevices::Media::video)), each.allowed) << int(each.access);
        EXPECT_EQ(asked, each.asked) << int(each.access);
    }
    EXPECT_TRUE(test::runTask(CaptureDevices::standard().requestAccess(CaptureDevices::Media::audio)))
        << "the desktop grants capture";
}

} // namespace
} // namespace tarnwick
