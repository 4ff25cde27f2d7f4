/*
 * Hands a ScreenRecorder pictures and sound with chosen times, then reads the saved movie back to
 * see which samples were kept and where they landed. Capture times sit around 1000 s, and the
 * first picture's time becomes second 0 of the movie. A typical test starts a recording, feeds
 * samples, stops, and only then reads `told.last()`, the file reported at the end. `host` is the
 * time a pause or resume is stamped with, so it is set before `togglePause()`.
 */
#include "RecorderFixtures.h"

#include "capture/studio/CursorTrack.h"
#include "support/EventLoop.h"
#include "support/RunTask.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;

class RecorderSamples : public test::RecorderTest {
protected:
    // ffprobe gives the seconds as text, hence the way through a string. A missing entry reads as
    // 0, which fails the checks below instead of passing unseen.
    static double duration(const QJsonObject& stream)
    {
        return stream.value(QStringLiteral("duration")).toString().toDouble();
    }
    static int packets(const QJsonObject& stream)
    {
        return stream.value(QStringLiteral("nb_frames")).toString().toInt();
    }
};

// Arrival decides here: the first second of sound carries times the movie will cover, yet it is
// dropped because no picture had opened the session when it came.
TEST_F(RecorderSamples, SoundBeforeTheFirstPictureIsDroppedSoTheSoundStartsWithThePicture)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->systemAudio = true;
    startRecording(*recorder);
    // A second of sound timed where the pictures will be, arriving first.
    sounds(*recorder, 1000, 1);
    EXPECT_FALSE(recorder->sessionStarted());
    pictures(*recorder, 1000, 30);
    sounds(*recorder, 1001, 1);
    pictures(*recorder, 1001, 30, 30);
    stopAndWait(*recorder);
    ASSERT_TRUE(told.last());
    const QJsonArray streams = test::probedStreams(localPath(*told.last()));
    ASSERT_EQ(streams.size(), 2);
    EXPECT_NEAR(duration(streams[0].toObject()), 2.0, 0.05);
    // Only the second second of sound is in, at its own place.
    EXPECT_NEAR(duration(streams[1].toObject()), 1.0, 0.1);
    // 1001 s less the first picture's 1000 s. The dropped second stays a gap; were it closed up,
    // this sound would play a second early.
    EXPECT_NEAR(streams[1].toObject()[QStringLiteral("start_time")].toString().toDouble(), 1.0, 0.1);
}

TEST_F(RecorderSamples, PicturesWithoutNewContentCarryTheEndOfTheMovieOn)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startRecording(*recorder);
    pictures(*recorder, 1000, 30);
    // 21 reports of an unchanged screen, from 1001.0 to 1003.0 s. The last picture came at about
    // 1000.97 s, so the two further seconds of the movie rest on these alone.
    for (int tenth = 10; tenth <= 30; ++tenth)
        capture->idle(HostClock::nanosFromSeconds(1000 + tenth / 10.0));
    capture->idle(HostClock::nanosFromSeconds(1001.5));  // late: never moves back
    settle(*recorder);
    EXPECT_EQ(recorder->lastScreenPTS(), HostClock::nanosFromSeconds(1003.0));
    stopAndWait(*recorder);
    ASSERT_TRUE(told.last());
    const std::vector<test::DecodedFrame> frames = test::decodedFrames(localPath(*told.last()));
    ASSERT_GE(frames.size(), 30u);
    EXPECT_NEAR(test::probedFormat(localPath(*told.last()))[QStringLiteral("duration")].toString().toDouble(), 3.0,
                0.05)
        << "the screen stood still until its last idle time";
}

TEST_F(RecorderSamples, APauseIsCutOutOfTheMovieAndLaterPicturesMoveBack)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startRecording(*recorder);
    pictures(*recorder, 1000, 30);
    host = 1001;
    recorder->togglePause();
    pictures(*recorder, 1002, 30, 30);  // while paused: not written
    EXPECT_EQ(recorder->lastScreenPTS(), HostClock::nanosFromSeconds(1000) + 29 * HostClock::kNanosPerSecond / 30)
        << "paused pictures do not move the end";
    host = 1005;
    recorder->togglePause();
    // Resumed at 1005 s less paused at 1001 s, both from `host`. The times of the pictures that
    // came in between play no part in the sum.
    EXPECT_DOUBLE_EQ(recorder->pausedTotal(), 4.0);
    pictures(*recorder, 1005, 30, 60);
    stopAndWait(*recorder);
    ASSERT_TRUE(told.last());
    const std::vector<test::DecodedFrame> frames = test::decodedFrames(localPath(*told.last()));
    ASSERT_GE(frames.size(), 60u) << "the paused pictures left out";
    ASSERT_LE(frames.size(), 61u) << "the last one held at the end at most";
    // The last picture before the pause is at 0.967 s and the first after it at 1.0 s, one
    // ordinary frame apart, so the cut leaves no gap.
    EXPECT_NEAR(frames[29].seconds, 29.0 / 30, 0.002);
    EXPECT_NEAR(frames[30].seconds, 1.0, 0.002) << "captured at 1005 s, written 4 s earlier";
    EXPECT_NEAR(frames[59].seconds, 1.0 + 29.0 / 30, 0.002);
}

// Sound is judged by its own time against the pause from 1001 to 1003 s, so the recorder has to
// remember a finished pause: the third piece arrives when recording is already on again.
TEST_F(RecorderSamples, SoundIsKeptOrDroppedByWhenItWasHeardNotWhenItArrives)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->systemAudio = true;
    startRecording(*recorder);
    pictures(*recorder, 1000, 30);
    sounds(*recorder, 1000, 0.5);
    host = 1001;
    recorder->togglePause();
    sounds(*recorder, 1000.5, 0.5);  // heard before the pause, come during it: kept
    host = 1003;
    recorder->togglePause();
    sounds(*recorder, 1001, 2);  // heard during the pause, come after it: dropped
    sounds(*recorder, 1003, 1);
    pictures(*recorder, 1003, 30, 30);
    stopAndWait(*recorder);
    ASSERT_TRUE(told.last());
    const QJsonArray streams = test::probedStreams(localPath(*told.last()));
    ASSERT_EQ(streams.size(), 2);
    // Four seconds go in: 1000 to 1000.5, 1000.5 to 1001, 1001 to 1003 and 1003 to 1004. The third
    // piece is lost, and 0.5 + 0.5 + 1 stay.
    EXPECT_NEAR(duration(streams[1].toObject()), 2.0, 0.1) << "half a second, half a second and one";
}

TEST_F(RecorderSamples, TheMutedMicrophoneAndMicrophoneSoundWithoutItsTrackAreDropped)
{
    const struct {
        const char* what;
        bool microphone;
        bool mute;
    } cases[] = {
        {"muted: the system track goes on, the microphone's stays empty", true, true},
        {"no microphone track: its sound has nowhere to go", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
        recorder->systemAudio = true;
        recorder->microphone = c.microphone;
        startRecording(*recorder);
        // Set once recording runs, so the first case mutes a microphone that is already part of
        // the recording.
        recorder->setMicMuted(c.mute);
        pictures(*recorder, 1000, 15);
        sounds(*recorder, 1000, 0.5);
        sounds(*recorder, 1000, 0.5, [&](const MediaSample& tone) {
            recorder->appendAudio(tone, QStringLiteral("mic"));
        });
        pictures(*recorder, 1000.5, 15, 15);
        stopAndWait(*recorder);
        ASSERT_TRUE(told.last());
        const QJsonArray streams = test::probedStreams(localPath(*told.last()));
        ASSERT_EQ(streams.size(), 2) << "the picture and the system's sound; a track that took nothing is left out";
        EXPECT_EQ(streams[1].toObject()[QStringLiteral("channels")].toInt(), 2);
        EXPECT_GT(packets(streams[1].toObject()), 10) << "the system track";
        // The side file saved with the movie has to agree with it: a kind that was switched on but
        // took no sound is not listed.
        const std::optional<CursorTrack> track =
            CursorTrack::load(*told.last(), QUrl::fromLocalFile(temp / QStringLiteral("tracks")));
        ASSERT_TRUE(track);
        EXPECT_EQ(track->audioTracks, QStringList{QStringLiteral("system")}) << "the track lists what the movie holds";
    }
}

TEST_F(RecorderSamples, AStreamThatStopsByItselfSavesARecordingAndFailsAStart)
{
    // While recording: what was captured is saved.
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    startRecording(*recorder);
    pictures(*recorder, 1000, 30);
    capture->handlers.stopped(QStringLiteral("The display closed."));
    ASSERT_TRUE(test::spinUntil([&] { return !told.isEmpty(); }));
    EXPECT_EQ(recorder->phase(), Phase::of(Phase::idle));
    ASSERT_TRUE(told.last());
    EXPECT_GE(test::decodedFrames(localPath(*told.last())).size(), 30u);

    // While saving or idle: nothing.
    for (const Phase& phase : {Phase::of(Phase::saving), Phase::of(Phase::idle)}) {
        told.clear();
        std::unique_ptr<ScreenRecorder> still = makeRecorder();
        // Puts the recorder in the phase directly, with no recording behind it; the stop must then
        // leave the phase alone and report no result.
        still->setPhase(phase);
        test::runTask(still->streamStopped(QStringLiteral("gone")));
        EXPECT_EQ(still->phase(), phase);
        EXPECT_TRUE(told.isEmpty());
    }

    // During the countdown's start: a failure with the stream's sentence.
    told.clear();
    *capture->startGoesOn = false;
    std::unique_ptr<ScreenRecorder> starting = makeRecorder();
    starting->start(Area::ofFullScreen(), 1);
    clock->advance(1s);
    // The start is now held inside the capture, since `startGoesOn` is false, so the stop below
    // arrives before the phase has become recording.
    ASSERT_TRUE(test::spinUntil([&] { return capture->starting; }));
    capture->handlers.stopped(QStringLiteral("The display closed."));
    ASSERT_TRUE(test::spinUntil([&] { return starting->phase().kind == Phase::failed; }));
    EXPECT_EQ(starting->phase().message, QStringLiteral("The display closed."));
    *capture->startGoesOn = true;
    ASSERT_TRUE(test::spinUntil([&] { return !starting->startInFlight(); }));
    EXPECT_EQ(starting->phase().kind, Phase::failed) << "the start does not go on to record";
    EXPECT_EQ(told, (QList<std::optional<QUrl>>{std::nullopt}));
    EXPECT_EQ(moviesFolder().size(), 1) << "only the recording saved above";
}

TEST_F(RecorderSamples, SamplesAfterTheRecorderIsGoneAreIgnored)
{
    std::unique_ptr<ScreenRecorder> recorder = makeRecorder();
    recorder->systemAudio = true;
    startRecording(*recorder);
    // A copy keeps the callbacks callable after the recorder is destroyed, as with a capture still
    // delivering its last samples.
    const ScreenCaptureStream::Handlers handlers = capture->handlers;
    handlers.frame(ScreenCaptureStream::FrameStatus::complete, test::bgraSample(64, 48, 0, 1));
    recorder.reset();
    handlers.frame(ScreenCaptureStream::FrameStatus::complete, test::bgraSample(64, 48, 1, 2));
    handlers.sound(test::toneSample(48000, 2, 4800, 2));
    handlers.stopped(QStringLiteral("gone"));
    test::runEventLoop(20ms);
    EXPECT_TRUE(test::spinUntil([&] { return moviesFolder().isEmpty(); })) << "the unfinished movie went with it";
}

} // namespace
} // namespace tarnwick
