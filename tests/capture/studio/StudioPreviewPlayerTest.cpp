/*
 * Tests the preview player by itself, handing it items made by the studio's compositor or items
 * whose frames the test holds back. Seeks, rates and pauses are checked by the number shown in the
 * decoded frame, on a clock that moves only when the test moves it. Frames are drawn on a worker
 * and arrive through the event loop, so the tests spin until the expected one is there. The last
 * test plays real sound into a private sound server and listens at its monitor.
 */
#include "media/player/StudioPreviewPlayer.h"

#include "capture/studio/StudioCompose.h"
#include "capture/studio/StudioPreview.h"
#include "platform/audio/MonitorCapture.h"

#include "StudioFixtures.h"
#include "support/EventLoop.h"
#include "support/ManualClock.h"
#include "support/MediaFixtures.h"
#include "support/PrivateSoundServer.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>

// The preview player against decoded frames: the clip whose frames show
// their own number (30 frames at 10 a second) drawn by the studio's
// compositor, on a clock the test moves.
namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Player = ::tarnwick::StudioPreviewPlayer;

// Frames of one colour that are drawn only once the test lets them.
class HeldFrames final : public PreviewFrames {
public:
    explicit HeldFrames(QColor colour) : colour_(colour) {}
    // Runs on the player's worker: counts the request, wakes waitAsked() and then blocks until
    // release(). Once released the object stays so, and later frames come straight away.
    QImage frame(double) override
    {
        std::unique_lock lock(mutex_);
        ++asked_;
        asking_.notify_all();
        released_.wait(lock, [this] { return free_; });
        return test::solidFrame({64, 64}, colour_);
    }
    // Blocks the test's thread without a time limit until a frame has been asked for. It returns
    // at once if that has already happened.
    void waitAsked()
    {
        std::unique_lock lock(mutex_);
        asking_.wait(lock, [this] { return asked_ > 0; });
    }
    void release()
    {
        const std::lock_guard lock(mutex_);
        free_ = true;
        released_.notify_all();
    }

private:
    QColor colour_;
    // Guards asked_ and free_, which the worker and the test both use.
    std::mutex mutex_;
    // Two conditions keep the two directions apart: this one wakes the test, the other wakes the
    // worker.
    std::condition_variable asking_;
    std::condition_variable released_;
    int asked_ = 0;
    bool free_ = false;
};

// Here too the fixture hides the name of the class it tests, so the tests write Player for the
// real one.
class StudioPreviewPlayer : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Set before the clips are made, because path() reads it.
        folder = new test::TempFolder;
        ASSERT_TRUE(test::makeIndexClip(path(u"index.mp4"_s)));
        ASSERT_TRUE(test::makeWithFfmpeg(path(u"tone.mp4"_s),
                                         {"-f", "lavfi", "-i", "testsrc2=s=64x48:r=10:d=2", "-f", "lavfi", "-i",
                                          "sine=frequency=440:duration=2", "-c:v", "libx264", "-preset", "ultrafast",
                                          "-pix_fmt", "yuv420p", "-c:a", "aac", "-shortest"}));
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    static QString path(const QString& name) { return folder->path() + u'/' + name; }

    // Opens the project anew and composes it with `style`. Nothing here writes to the tracks
    // folder it names, so the style alone shapes the result.
    static StudioRender::Composed composedOf(const StudioStyle& style, const QString& name = u"index.mp4"_s)
    {
        const StudioRender::Project project =
            StudioRender::Project::open(QUrl::fromLocalFile(path(name)), QUrl::fromLocalFile(path(u"tracks"_s)));
        return StudioRender::compose(project, style);
    }
    // The composition gives the item its timing, while the instruction is moved into the pictures
    // that draw its frames.
    static std::shared_ptr<PreviewItem> itemOf(const StudioStyle& style, const QString& name = u"index.mp4"_s)
    {
        StudioRender::Composed composed = composedOf(style, name);
        return StudioRender::previewItem(
            composed.composition, std::make_shared<StudioRender::PreviewPictures>(std::move(composed.instruction)));
    }
    // Takes half a second out of three: output seconds up to 1.0 are source seconds, and those
    // after it lie 0.5 s further on in the source.
    static StudioStyle cutStyle()
    {
        StudioStyle style = test::plainStyle();
        style.cuts = {{1.0, 1.5}};
        return style;
    }

    bool shows(double at)
    {
        return test::spinUntil([&] { return player.frameTime() == at && !player.currentFrame().isNull(); });
    }
    int shownNumber() const
    {
        const QImage& frame = player.currentFrame();
        return test::frameNumber(frame.pixel(frame.width() / 2, frame.height() / 2));
    }

    static test::TempFolder* folder;
    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    // Declared after the clock it is built with, since members are made in the order they are
    // written.
    Player player{clock};
};

test::TempFolder* StudioPreviewPlayer::folder = nullptr;

TEST_F(StudioPreviewPlayer, AnExactSeekShowsTheFrameOfThatTime)
{
    player.replaceCurrentItem(itemOf(cutStyle()));
    ASSERT_EQ(player.currentItem()->duration(), 2.5);
    // A frame stays up until the next one starts, so 0.95 still shows 9. From the join on, 0.5 s
    // is added: 1.05 is source 1.55, frame 15, and 2.49 is 2.99, frame 29. Seeks outside the item
    // are held to its ends, so 7.0 becomes 2.5 and -1.0 becomes 0.
    const struct {
        double seek;
        double at;
        int frame;
    } cases[] = {
        {0.55, 0.55, 5}, {0.95, 0.95, 9}, {1.0, 1.0, 15}, {1.05, 1.05, 15}, {0.3, 0.3, 3},
        {2.49, 2.49, 29}, {7.0, 2.5, 29}, {-1.0, 0.0, 0},
    };
    for (const auto& each : cases) {
        player.seek(each.seek);
        EXPECT_EQ(player.currentTime(), each.at) << each.seek;
        ASSERT_TRUE(shows(each.at)) << each.seek;
        EXPECT_EQ(shownNumber(), each.frame) << each.seek;
    }
}

TEST_F(StudioPreviewPlayer, PlayingMovesWithTheClockAtTheRate)
{
    // The position is the rate times the elapsed time: 2 × 0.5 s reaches output 1.0, which is
    // frame 15 behind the cut, and 0.5 × 1 s reaches 0.5, frame 5.
    const struct {
        double rate;
        std::chrono::milliseconds elapsed;
        double at;
        int frame;
    } cases[] = {{1, 500ms, 0.5, 5}, {2, 500ms, 1.0, 15}, {0.5, 1000ms, 0.5, 5}};
    for (const auto& each : cases) {
        // A new item puts the position back to 0, so the rounds do not add up.
        player.replaceCurrentItem(itemOf(cutStyle()));
        QSignalSpy ticks(&player, &Player::timeChanged);
        // A rate other than 0 starts the playing by itself; play() is not called.
        player.setRate(each.rate);
        clock->advance(each.elapsed);
        ASSERT_TRUE(test::spinUntil([&] { return !ticks.isEmpty() && ticks.last().first().toDouble() == each.at; }))
            << each.rate;
        ASSERT_TRUE(shows(each.at)) << each.rate;
        EXPECT_EQ(shownNumber(), each.frame) << each.rate;
        player.pause();
    }
}

TEST_F(StudioPreviewPlayer, PausingHoldsThePosition)
{
    player.replaceCurrentItem(itemOf(test::plainStyle()));
    player.play();
    clock->advance(300ms);
    // The event loop does not run between moving the clock and pausing, so the one tick counted
    // comes from pause() itself.
    QSignalSpy ticks(&player, &Player::timeChanged);
    player.pause();
    EXPECT_EQ(player.rate(), 0);
    ASSERT_EQ(ticks.count(), 1) << "stopping tells the position once";
    EXPECT_EQ(ticks.first().first().toDouble(), 0.3);
    // A second more on the clock must leave a paused player where it is.
    clock->advance(1s);
    EXPECT_EQ(player.currentTime(), 0.3);
    ASSERT_TRUE(shows(0.3));
    EXPECT_EQ(shownNumber(), 3);
}

TEST_F(StudioPreviewPlayer, AtTheEndItPausesAndPlayingStartsOver)
{
    player.replaceCurrentItem(itemOf(test::plainStyle()));
    player.play();
    // Two seconds beyond the clip's three, so the position has to be held to the end.
    clock->advance(5s);
    ASSERT_TRUE(test::spinUntil([&] { return player.rate() == 0; }));
    EXPECT_EQ(player.currentTime(), 3.0);
    ASSERT_TRUE(shows(3.0));
    // No frame starts at 3.0, so the last one, 29, stays up.
    EXPECT_EQ(shownNumber(), 29);
    player.play();
    // Checked without running the event loop: the jump back to the start happens within play().
    EXPECT_EQ(player.currentTime(), 0.0);
    EXPECT_EQ(player.rate(), 1);
    player.pause();
}

TEST_F(StudioPreviewPlayer, ALookSwappedIntoTheItemShowsWhereItStands)
{
    player.replaceCurrentItem(itemOf(test::plainStyle()));
    player.seek(1.2);
    ASSERT_TRUE(shows(1.2));
    const PreviewItem* item = player.currentItem();
    StudioStyle framed = test::plainStyle();
    // Leaves the corner pixel to the backdrop, so the new look can be seen there.
    framed.padding = 0.2;
    framed.color = 0xC00000;
    StudioRender::Composed composed = composedOf(framed);
    // Only the drawing is swapped. The composition made along with it is not needed, as the timing
    // has not changed.
    player.currentItem()->setFrames(std::make_shared<StudioRender::PreviewPictures>(std::move(composed.instruction)));
    // Seeking to where the player already stands makes it ask for the frame again, now from the
    // new pictures.
    player.seek(player.currentTime());
    // Waiting for the frame's time would prove nothing here, as the old frame has the same one;
    // the colour tells them apart.
    ASSERT_TRUE(test::spinUntil([&] {
        return test::channelDistance(player.currentFrame().pixel(1, 1), qRgb(0xC0, 0, 0)) <= 2;
    }));
    EXPECT_EQ(player.currentItem(), item);
    EXPECT_EQ(player.currentTime(), 1.2);
    EXPECT_EQ(shownNumber(), 12) << "the frame's middle is still the video";
}

TEST_F(StudioPreviewPlayer, AFrameOfAReplacedItemIsNeverShown)
{
    auto held = std::make_shared<HeldFrames>(Qt::red);
    // However the test ends, the worker drawing the held frame goes on.
    const std::shared_ptr<void> letGo(nullptr, [held](void*) { held->release(); });
    QList<QRgb> shown;
    // Ends the connection when the test returns; the player lives longer than the list the slot
    // writes to.
    QObject watching;
    QObject::connect(&player, &Player::frameChanged, &watching,
                     [&] { shown.append(player.currentFrame().pixel(5, 5)); });
    player.replaceCurrentItem(std::make_shared<PreviewItem>(3, 10, held));
    // Makes sure the red frame is already being drawn, so that the swap below happens in the
    // middle of it.
    held->waitAsked();
    player.replaceCurrentItem(std::make_shared<PreviewItem>(
        3, 10, std::make_shared<HeldFrames>(Qt::green)));
    // Green is let go before red, so the outdated frame is finished when its item has already been
    // replaced.
    static_cast<HeldFrames*>(player.currentItem()->frames().get())->release();
    held->release();
    ASSERT_TRUE(test::spinUntil([&] { return !shown.isEmpty(); }));
    // The condition is never true, so the event loop runs for the full 100 ms and a late red frame
    // would have time to show up.
    test::spinUntil([] { return false; }, 100ms);
    for (const QRgb colour : shown)
        EXPECT_EQ(colour, qRgb(0, 255, 0));
}

// Whether the output's monitor hears a tone within the time: a tenth of a
// second whose level is well above silence (the tone's is about 0.09).
bool heardTone(MonitorCapture& monitor, std::chrono::milliseconds within)
{
    // Atomic, because the samples may arrive on a thread other than the one that waits below.
    std::atomic<bool> heard = false;
    const std::optional<MonitorCapture::Refusal> refused =
        monitor.start([&heard](const float* samples, qsizetype frames, double) {
            // The level is the root of the mean square over both frames and channels. The limit of
            // 0.03 lies between silence and the tone's 0.09.
            double sum = 0;
            for (qsizetype index = 0; index < frames * MonitorCapture::kChannels; ++index)
                sum += double(samples[index]) * samples[index];
            if (std::sqrt(sum / double(frames * MonitorCapture::kChannels)) > 0.03)
                heard = true;
        });
    // A monitor that refuses to start counts as hearing nothing, so the caller's check fails
    // instead of waiting.
    if (refused)
        return false;
    const bool done = test::spinUntil([&] { return heard.load(); }, within);
    // Stopped before returning, because the callback writes to a local variable of this function.
    monitor.stop();
    return done;
}

TEST_F(StudioPreviewPlayer, TheSoundIsSilentUntilReadyThenPlaysAtNormalSpeed)
{
    test::PrivateSoundServer server(test::PrivateSoundServer::Output::speakers);
    ASSERT_TRUE(server.problem().isEmpty()) << server.problem().toStdString();
    StudioRender::Composed composed = composedOf(test::plainStyle(), u"tone.mp4"_s);
    auto item = StudioRender::previewItem(
        composed.composition, std::make_shared<StudioRender::PreviewPictures>(composed.instruction));
    // An item begins without sound, and the player has to play it all the same.
    ASSERT_EQ(item->soundState(), PreviewItem::Sound::preparing);
    player.replaceCurrentItem(item);
    player.play();
    EXPECT_FALSE(player.isSounding());
    EXPECT_EQ(player.soundNote(), u"The preview is silent until its sound is ready."_s);

    QSignalSpy notes(&player, &Player::soundNoteChanged);
    // Mixed here by the test and handed over later, so the moment the sound becomes ready is under
    // its control.
    const std::shared_ptr<const PreviewSound> sound = StudioRender::previewSound(
        composed.instruction.screen, composed.composition, [] { return false; }, MediaConvert::AudioTools::found());
    // Two seconds at 48000 frames a second, times the bytes of a frame. The margin is 0.05 s of
    // 8-byte frames, 19200 bytes.
    EXPECT_NEAR(double(QFileInfo(sound->path()).size()), 2.0 * 48000 * sound->frameBytes(), 0.05 * 48000 * 8)
        << "the mix lasts the edited length";
    // Given to the item while it is playing: the player must take up the sound and drop its note
    // without a new play().
    item->setSound(sound);
    EXPECT_FALSE(notes.isEmpty());
    EXPECT_EQ(player.soundNote(), std::nullopt);
    EXPECT_TRUE(player.isSounding());
    MonitorCapture monitor;
    EXPECT_TRUE(heardTone(monitor, 3s)) << "the output plays the tone";

    // The sound is ready by now, so this silence comes from the speed alone, and the note has to
    // say so.
    player.setRate(2);
    EXPECT_FALSE(player.isSounding());
    EXPECT_EQ(player.soundNote(), u"The preview is silent at this speed."_s);
    player.pause();
}

} // namespace
} // namespace tarnwick
