/*
 * Follows a recording from pause and stop to the files it leaves: the movie, the camera movie and
 * the saved track. The tests set the host and wall clocks by hand, push pictures and sound in at
 * chosen host times, then stop and wait until `told` receives the outcome, a URL or nothing.
 * Camera pictures are the exception, as they are placed on the real host clock. Finishing goes on
 * after stop() returns, so anything it resets must be read before that wait, and the files only
 * after it.
 */
#include "RecorderFixtures.h"

#include "capture/recorder/CameraCapture.h"
#include "capture/studio/CursorTrack.h"
#include "core/recordings/StudioTrack.h"
#include "support/EventLoop.h"

#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class RecorderFinish : public test::RecorderTest {
protected:
    // One camera picture at host second `at`, looked at before this returns.
    void cameraPicture(const ScreenRecorder& recorder, double at, int index)
    {
        // The count is read before the picture is handed over, so the wait below can't mistake an
        // earlier picture for this one. The lock covers just the handover and is released before
        // the wait.
        const CameraCapture* capture = recorder.cameraCapture();
        ASSERT_TRUE(capture);
        const qint64 seen = capture->picturesSeen();
        const MediaSample sample = test::bgraSample(320, 240, index, HostClock::nanosFromSeconds(at));
        {
            std::lock_guard guard(camera->lock);
            ASSERT_TRUE(camera->deliver);
            camera->deliver([sample] { return std::optional(sample); });
        }
        ASSERT_TRUE(test::spinUntil([&] { return capture->picturesSeen() > seen; }));
    }
    // Spaces the pictures 1/30 s apart from `from`. `firstIndex` only chooses the pattern, so a
    // later run can continue the earlier one's picture sequence.
    void cameraRun(const ScreenRecorder& recorder, double from, int count, int firstIndex)
    {
        for (int index = 0; index < count; ++index)
            cameraPicture(recorder, from + index / 30.0, firstIndex + index);
    }
    // The camera movie lies in the tracks folder under the recording's key, not beside the
    // recording.
    QString cameraMovie(const QUrl& recording) const
    {
        return temp / (QStringLiteral("tracks/") + StudioTrack::key(recording) + QStringLiteral(".camera.mov"));
    }
    // Empty when no track was saved for the recording.
    std::optional<CursorTrack> track(const QUrl& recording) const
    {
        return CursorTrack::load(recording, QUrl::fromLocalFile(temp / QStringLiteral("tracks")));
    }
    static double seconds(const QString& movie)
    {
        return test::probedFormat(movie)[QStringLiteral("duration")].toString().toDouble();
    }
};

TEST_F(RecorderFinish, ElapsedTimeLeavesPausesOutAndIsZeroOutsideARecording)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    const QDateTime start = wall;
    EXPECT_EQ(recorder->elapsed(start.addSecs(10)), 0) << "before any recording";
    startRecording(*recorder);
    ASSERT_EQ(recorder->startedAt(), start);
    // A pause from second 2 to second 5 leaves 10 - 3 = 7 seconds at second 10. The next pause
    // opens at second 10, so second 12 still gives 7.
    wall = start.addSecs(2);
    recorder->togglePause();
    wall = start.addSecs(5);
    recorder->togglePause();
    EXPECT_DOUBLE_EQ(recorder->elapsed(start.addSecs(10)), 7);
    wall = start.addSecs(10);
    recorder->togglePause();
    EXPECT_DOUBLE_EQ(recorder->elapsed(start.addSecs(12)), 7) << "the timer stands still during a pause";
    // The result is held at zero and never goes negative.
    EXPECT_EQ(recorder->elapsed(start.addMSecs(-1)), 0) << "an instant before the start";
    stopAndWait(*recorder);
    EXPECT_EQ(recorder->elapsed(start.addSecs(12)), 0) << "after finishing";
}

TEST_F(RecorderFinish, PauseDoesNothingOutsideARecordingAndCancelNothingOutsideACountdown)
{
    for (const Phase& phase : {Phase::of(Phase::idle), Phase::inCountdown(2), Phase::of(Phase::saving),
                              Phase::failedWith(QStringLiteral("x"))}) {
        SCOPED_TRACE(phase.kind);
        told.clear();
        std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
        recorder->setPhase(phase);
        recorder->togglePause();
        EXPECT_FALSE(recorder->isPaused());
        // A countdown does have something to cancel, so this phase is tested for the pause alone.
        if (phase.kind == Phase::countdown)
            continue;
        recorder->cancelStart();
        // The phase must stay as it was, including the message of a failure, and nobody is told of
        // an outcome.
        EXPECT_EQ(recorder->phase(), phase);
        EXPECT_FALSE(recorder->startCancelled());
        EXPECT_TRUE(told.isEmpty());
    }
}

TEST_F(RecorderFinish, TwoPausesAreCutFromTheMovieAndFromTheCameraMovieAlike)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->camera = true;
    startRecording(*recorder);
    // The camera runs use this real time plus the same distances as the screen's made-up times
    // from 1000.
    const double real = HostClock::nowSeconds();
    const QDateTime start = wall;
    pictures(*recorder, 1000, 30);
    cameraRun(*recorder, real, 30, 0);
    // One second of pictures is recorded at 1000, 1003 and 1007. The pauses between take 2 + 3 = 5
    // seconds, so 3 seconds remain in each movie.
    const struct {
        double from, to;
    } pauses[] = {{1001, 1003}, {1004, 1007}};
    int index = 30;
    for (const auto& pause : pauses) {
        // Both clocks are moved before each toggle, because the pause is measured on each:
        // pausedTotal() follows the host time and pausedWall() the wall time.
        host = pause.from;
        wall = start.addSecs(qint64(pause.from - 1000));
        recorder->togglePause();
        host = pause.to;
        wall = start.addSecs(qint64(pause.to - 1000));
        recorder->togglePause();
        pictures(*recorder, pause.to, 30, index);
        // After the first pause this run starts 3 s after `real` and must land at 1 s in the
        // camera movie, right behind the first run.
        cameraRun(*recorder, real + (pause.to - 1000), 30, index);
        index += 30;
    }
    EXPECT_DOUBLE_EQ(recorder->pausedTotal(), 5);
    EXPECT_DOUBLE_EQ(recorder->pausedWall(), 5);
    stopAndWait(*recorder);
    ASSERT_TRUE(told.last());
    EXPECT_NEAR(seconds(localPath(*told.last())), 3.0, 0.05);
    ASSERT_TRUE(QFileInfo::exists(cameraMovie(*told.last())));
    EXPECT_NEAR(seconds(cameraMovie(*told.last())), 3.0, 0.1) << "the camera shifted by the same paused time";
}

TEST_F(RecorderFinish, AStopWhilePausedClosesThePauseAndTheMovieEndsBeforeIt)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startRecording(*recorder);
    pictures(*recorder, 1000, 30);
    host = 1001;
    recorder->togglePause();
    host = 1004;
    wall = wall.addSecs(3);
    recorder->stop();
    // Read straight after stop(), before the event loop runs again, because the end of the
    // finishing sets these fields back to zero.
    EXPECT_FALSE(recorder->isPaused());
    EXPECT_DOUBLE_EQ(recorder->pausedTotal(), 3) << "the pause counts";
    EXPECT_DOUBLE_EQ(recorder->pausedWall(), 3);
    ASSERT_TRUE(test::spinUntil([&] { return !told.isEmpty(); }));
    ASSERT_TRUE(told.last());
    // The pictures fill 1000 to 1001, and the three paused seconds must not stretch the last one.
    EXPECT_NEAR(seconds(localPath(*told.last())), 1.0, 0.05);
}

TEST_F(RecorderFinish, TheTrackKeepsTheCameraOffsetAndTheSoundTracksInOrder)
{
    const struct {
        const char* what;
        bool withCamera;
        bool withSound;
        std::optional<double> offset;
        QStringList kinds;
    } cases[] = {
        {"camera 0.4 s after the first picture, both sounds", true, true, 0.4,
         {QStringLiteral("system"), QStringLiteral("mic")}},
        {"no camera, no sound", false, false, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
        recorder->camera = c.withCamera;
        recorder->systemAudio = c.withSound;
        recorder->microphone = c.withSound;
        startRecording(*recorder);
        // Real host times: the camera places its pictures on that clock.
        const double first = HostClock::nowSeconds() - 0.2;
        // The first screen picture goes in before the camera's, since the offset is counted from
        // it: the camera starts at `first` + 0.4, so 0.4 is saved.
        pictures(*recorder, first, 1);
        if (c.withCamera)
            cameraRun(*recorder, first + 0.4, 10, 0);
        pictures(*recorder, first + 1 / 30.0, 29, 1);
        if (c.withSound) {
            // The first call feeds the system sound and the second sends the same tones in as the
            // microphone, so both tracks have content.
            sounds(*recorder, first, 0.5);
            sounds(*recorder, first, 0.5, [&](const MediaSample& tone) {
                recorder->appendAudio(tone, QStringLiteral("mic"));
            });
        }
        stopAndWait(*recorder);
        ASSERT_TRUE(told.last());
        const std::optional<CursorTrack> saved = track(*told.last());
        ASSERT_TRUE(saved);
        // Presence is compared first and is fatal, so the value is read only when there is one.
        ASSERT_EQ(saved->cameraOffset.has_value(), c.offset.has_value());
        if (c.offset) {
            EXPECT_NEAR(*saved->cameraOffset, *c.offset, 1e-6);
        }
        EXPECT_EQ(saved->audioTracks, c.kinds);
        // Without the camera there must be no camera movie at all, not even an empty one.
        EXPECT_EQ(QFileInfo::exists(cameraMovie(*told.last())), c.withCamera);
    }
}

TEST_F(RecorderFinish, ARecordingStoppedBeforeItsFirstPictureStillEndsWithItsTrackFromTheStop)
{
    hostRuns = true;
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startRecording(*recorder);
    test::runEventLoop(50ms);  // the pointer logged meanwhile
    stopAndWait(*recorder);
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    ASSERT_TRUE(told.last()) << "the writer completed its movie";
    const std::optional<CursorTrack> saved = track(*told.last());
    ASSERT_TRUE(saved);
    // With no picture to start from, the track begins at the stop, so the pointer positions logged
    // during the 50 ms lie before it and are left out.
    EXPECT_TRUE(saved->points.isEmpty()) << "nothing logged after the stop";
}

TEST_F(RecorderFinish, AfterFinishingEveryRecordingFieldIsBackAtRest)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    // Each option is switched on, and the microphone is muted and the recording paused further
    // down, so that the checks at the end see fields that really had to change back.
    recorder->systemAudio = true;
    recorder->microphone = true;
    recorder->camera = true;
    recorder->start(Area::ofFullScreen(), 0, {11, 12});
    ASSERT_TRUE(test::spinUntil([&] { return recorder->phase().kind == Phase::recording; }));
    EXPECT_EQ(recorder->excludedWindowNumbers(), (QSet<quint32>{11, 12}));
    recorder->setMicMuted(true);
    pictures(*recorder, 1000, 5);
    // Stopping during a pause also makes the finishing clear an open pause.
    host = 1001;
    recorder->togglePause();
    stopAndWait(*recorder);
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    EXPECT_FALSE(recorder->isPaused());
    EXPECT_FALSE(recorder->micMuted());
    EXPECT_EQ(recorder->pausedTotal(), 0);
    EXPECT_EQ(recorder->pausedWall(), 0);
    EXPECT_FALSE(recorder->startedAt());
    EXPECT_FALSE(recorder->outputURL());
    EXPECT_FALSE(recorder->hasStream());
    EXPECT_FALSE(recorder->hasWriter());
    EXPECT_FALSE(recorder->hasMic());
    EXPECT_EQ(recorder->cameraCapture(), nullptr);
    EXPECT_EQ(recorder->logger(), nullptr);
    EXPECT_TRUE(recorder->excludedWindowNumbers().isEmpty());
    EXPECT_TRUE(recorder->audioKinds().isEmpty());
    EXPECT_FALSE(recorder->capturing());
    // The one thing that outlives the recording is its URL, which must be the one that was
    // announced.
    EXPECT_EQ(recorder->lastRecording(), told.last());
    // The capture is stopped exactly once, even though the finishing clears the stream as well.
    EXPECT_EQ(capture->stopped, 1);
}

TEST_F(RecorderFinish, NoStartIsTakenUntilARunningFinishingHasEnded)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startRecording(*recorder);
    pictures(*recorder, 1000, 10);
    QSignalSpy finishing(recorder.get(), &ScreenRecorder::finishingChanged);
    recorder->stop();
    // The second stop finds no running recording and must neither disturb the finishing nor begin
    // another.
    recorder->stop();
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle)) << "a second stop while saving";
    // The phase is already idle here, so idle alone doesn't mean that a new recording may start.
    EXPECT_FALSE(recorder->canStart()) << "the finishing still holds the recording's fields";
    recorder->start(Area::ofFullScreen(), 0);
    EXPECT_FALSE(recorder->startInFlight());
    ASSERT_TRUE(test::spinUntil([&] { return !told.isEmpty(); }));
    EXPECT_TRUE(recorder->canStart());
    // One signal when the finishing begins and one when it ends.
    EXPECT_EQ(finishing.size(), 2) << "the controls hear when a start may come again";
    // The start attempted in between never got as far as opening a second capture.
    EXPECT_EQ(capture->opened, 1);
    ASSERT_TRUE(told.last());
    // At least ten, since the writer may add a held picture at the end.
    EXPECT_GE(test::decodedFrames(localPath(*told.last())).size(), 10u);
}

TEST_F(RecorderFinish, AMovieTheWriterCannotCompleteIsKeptAsIncompleteAndTheStopSaysWhy)
{
    // An earlier recording that was saved.
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startRecording(*recorder);
    pictures(*recorder, 1000, 5);
    stopAndWait(*recorder);
    ASSERT_TRUE(recorder->lastRecording());
    const QString earlier = localPath(*recorder->lastRecording());

    told.clear();
    wall = wall.addSecs(60);
    recorder->camera = true;
    startRecording(*recorder);
    pictures(*recorder, 2000, 5);
    cameraRun(*recorder, HostClock::nowSeconds(), 3, 0);
    // Taken while recording, because the URL is cleared once the finishing ends.
    const QString movie = localPath(*recorder->outputURL());
    // The disk refuses the movie's growth from here on (a file size limit).
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Only the soft limit is lowered, to the movie's present size, so the process may raise it
    // again afterwards. Any write beyond that size then fails.
    rlimit limit = before;
    limit.rlim_cur = rlim_t(QFileInfo(movie).size());
    // Passing the limit raises SIGXFSZ, which would by default end the whole test process.
    // Ignored, it leaves the write to fail with an error.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    pictures(*recorder, 2000 + 5 / 30.0, 60, 5);
    const qsizetype before_ = told.size();
    recorder->stop();
    // The outcome is kept in a variable and asserted only after the limit and the signal handler
    // are restored. Both apply to the whole process, and an ASSERT here would leave later tests
    // unable to write.
    const bool ended = test::spinUntil([&] { return told.size() > before_; });
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    ASSERT_TRUE(ended);

    // The list was cleared after the earlier recording, so this one empty entry is all that the
    // failed stop may report.
    EXPECT_EQ(told, (QList<std::optional<QUrl>>{std::nullopt}));
    EXPECT_EQ(recorder->phase().kind, Phase::failed);
    EXPECT_TRUE(recorder->phase().message.startsWith(QStringLiteral("The recording could not be finished: ")))
        << recorder->phase().message.toStdString();
    EXPECT_EQ(recorder->lastRecording(), std::nullopt) << "not the earlier recording either";
    EXPECT_FALSE(QFileInfo::exists(movie));
    // The partial movie stays in the same folder: "name.mp4" becomes "name (incomplete).mp4".
    const QString kept = QFileInfo(movie).absolutePath() + u'/' + QFileInfo(movie).completeBaseName()
                         + QStringLiteral(" (incomplete).mp4");
    EXPECT_TRUE(QFileInfo::exists(kept)) << "what was recorded is kept";
    EXPECT_TRUE(QFileInfo::exists(earlier));
    // The failed recording's camera movie has to go as well, along with the track.
    EXPECT_FALSE(track(QUrl::fromLocalFile(movie))) << "no track for a movie that is not whole";
    EXPECT_FALSE(QFileInfo::exists(cameraMovie(QUrl::fromLocalFile(movie))));
}

} // namespace
} // namespace tarnwick
