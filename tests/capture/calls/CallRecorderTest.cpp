/*
 * Takes the call recorder through start, stop, clean-up and discard and checks its phase, levels,
 * working folder and the saved recording. Most tests replace the sources with driven ones: the
 * recorder makes them through factories during a start, and the test then pushes samples in by
 * hand with chosen times. A last group uses a private sound server and is skipped where that can't
 * run. A successful stop writes the combined file to the calls folder but keeps the separate
 * tracks in the working folder until cleanUp or discard removes them.
 */
#include "capture/calls/CallRecorder.h"
#include "capture/calls/CallFailure.h"
#include "capture/calls/CallMixdown.h"
#include "CallFixtures.h"
#include "media/convert/MediaProbe.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/MonitorCapture.h"
#include "platform/files/NativePath.h"
#include "support/EventLoop.h"
#include "support/PrivateSoundServer.h"
#include "support/RunTask.h"
#include "support/ScopedEnvironment.h"
#include "support/SineTone.h"
#include "support/TempFolder.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <future>
#include <vector>

namespace tarnwick {
namespace {

using Kind = CallRecorder::Phase::Kind;

// A microphone that starts as told and is fed by the test through the
// input's own sample path.
class DrivenInput : public AudioInput {
public:
    // Without a refusal the device starts. With one, its text is the message the recorder's start
    // is expected to fail with.
    explicit DrivenInput(std::optional<QString> refusal) : AudioInput(CallRecorder::kRate), refusal_(std::move(refusal)) {}

protected:
    std::optional<QString> startDevice() override { return refusal_; }
    void stopDevice() override {}

private:
    std::optional<QString> refusal_;
};

// Call audio the test hands over itself, on the main thread.
class DrivenMonitor : public MonitorCapture {
public:
    // Kept outside the monitor because the recorder owns that and may destroy it, while the test
    // still needs to see afterwards whether it was stopped.
    struct Seen {
        // Set by a start and emptied by a stop, so play() may only be used between the two.
        Samples handler;
        bool running = false;
        bool stopped = false;
        // When valid, a start waits for it, as for a slow sound server.
        std::shared_future<void> answer;
    };
    explicit DrivenMonitor(Seen& seen) : seen_(seen) {}
    // Covers a recorder that drops the monitor without stopping it. The qualified name shows that
    // no override in a derived class is reached from a destructor.
    ~DrivenMonitor() override { DrivenMonitor::stop(); }

    std::optional<Refusal> start(Samples onSamples) override
    {
        // This blocks the calling thread. The discard test sets the answer from the main thread,
        // so it can only finish because the recorder calls start on another one.
        if (seen_.answer.valid())
            seen_.answer.wait();
        seen_.handler = std::move(onSamples);
        seen_.running = true;
        return std::nullopt;
    }
    void stop() override
    {
        // Only a stop after a start counts, so stopping or destroying a monitor that never ran
        // leaves the flag false, and a second stop changes nothing.
        if (seen_.running)
            seen_.stopped = true;
        seen_.running = false;
        seen_.handler = {};
    }

private:
    Seen& seen_;
};

// The mask keeps the permission bits and drops the file type, which st_mode also carries. A
// missing file gives 0 and so fails a comparison with 0600 or 0700.
mode_t permissions(const QString& path)
{
    struct stat entry {};
    return ::stat(nativePath(path).constData(), &entry) == 0 ? entry.st_mode & 07777 : 0;
}

// Builds a recorder on the driven sources and feeds them. The recorder is a local of each test and
// is destroyed before these members, so the state its sources refer to outlives them.
class CallRecorderTest : public ::testing::Test {
protected:
    std::unique_ptr<CallRecorder> recorder(std::optional<QString> micRefusal = std::nullopt)
    {
        CallRecorder::Sources sources;
        // Runs during a start, not here. It reads made_, which is set only after the constructor
        // returns, so the recorder must not call it while being constructed.
        sources.microphone = [this, micRefusal]() -> std::unique_ptr<AudioInput> {
            // Noted at this moment because a start that fails removes the folder and forgets it,
            // and the test then still needs the path.
            folderAtMic_ = made_->workFolder().value_or(QString());
            auto input = std::make_unique<DrivenInput>(micRefusal);
            // The recorder owns the input. This pointer is good only as long as the recorder keeps
            // it, and it stays null when no microphone was asked for.
            mic_ = input.get();
            return input;
        };
        sources.callAudio = [this] { return std::make_unique<DrivenMonitor>(monitor_); };
        auto made = std::make_unique<CallRecorder>(std::move(sources));
        made_ = made.get();
        return made;
    }

    // `seconds` of microphone, in the device's blocks.
    void speak(double seconds, float amplitude = 0.5f)
    {
        const std::vector<float> samples = test::sineTone(seconds, 1, amplitude);
        // The last block is cut to what is left, so the number of frames delivered matches the
        // seconds asked for.
        for (size_t at = 0; at < samples.size(); at += AudioInput::kBlockFrames)
            mic_->deliver(samples.data() + at, qsizetype(std::min<size_t>(AudioInput::kBlockFrames, samples.size() - at)),
                          48000, 1);
    }

    // `seconds` of call audio whose first frame was heard at `heardAt`.
    void play(double seconds, double heardAt, float amplitude = 0.5f)
    {
        // Two interleaved channels, hence twice the frames. The value is constant, not a tone, so
        // the peak is known exactly whichever samples the meter looks at.
        const std::vector<float> samples(size_t(seconds * 48000) * 2, amplitude);
        constexpr size_t block = MonitorCapture::kBlockFrames;
        // The index counts frames and is doubled to find the sample. Each block carries the time
        // of its own first frame, so frame 48000 is stamped heardAt + 1.
        for (size_t at = 0; at < samples.size() / 2; at += block)
            monitor_.handler(samples.data() + at * 2, qsizetype(std::min(block, samples.size() / 2 - at)),
                             heardAt + double(at) / 48000);
    }

    QString failureOf(QCoro::Task<> task)
    {
        // A failure inside the task comes out of runTask as an exception. An empty result means
        // that the task ended without an Error.
        try {
            test::runTask(std::move(task));
        } catch (const Error& error) {
            return error.message();
        }
        return {};
    }

    // Declared before calls_, whose initialiser uses it: members are initialised in the order of
    // declaration.
    test::TempFolder temp_;
    QUrl calls_ = QUrl::fromLocalFile(temp_ / QStringLiteral("Call Notes"));
    DrivenMonitor::Seen monitor_;
    DrivenInput* mic_ = nullptr;
    CallRecorder* made_ = nullptr;
    QString folderAtMic_;
};

TEST_F(CallRecorderTest, NeitherSourceIsRefusedAndChangesNothing)
{
    const auto calls = recorder(QStringLiteral("No microphone found."));
    // The first flag asks for the microphone, the second for the call audio.
    EXPECT_EQ(failureOf(calls->start(false, false)), CallFailure::nothingToRecord().message());
    EXPECT_EQ(calls->phase().kind, Kind::idle);
    EXPECT_EQ(failureOf(calls->start(true, false)), "No microphone found.");
    const CallRecorder::Phase failed = calls->phase();
    EXPECT_EQ(failed, CallRecorder::Phase::failed("No microphone found."));
    EXPECT_EQ(failureOf(calls->start(false, false)), CallFailure::nothingToRecord().message());
    // Asking for neither source leaves the phase alone, so the message of the earlier failure is
    // still there to show.
    EXPECT_EQ(calls->phase(), failed);
    EXPECT_FALSE(calls->workFolder());
}

// The call audio had started: it is stopped and the folder removed.
TEST_F(CallRecorderTest, ARefusedMicrophoneStopsTheCallAudioAndRemovesTheFolder)
{
    const auto calls = recorder(QStringLiteral("The microphone didn't start: the device could not be opened"));
    EXPECT_EQ(failureOf(calls->start(true, true)), "The microphone didn't start: the device could not be opened");
    EXPECT_TRUE(monitor_.stopped);
    EXPECT_FALSE(monitor_.running);
    // An empty path would make the next check pass for nothing. This proves that the folder
    // existed when the microphone was made.
    ASSERT_FALSE(folderAtMic_.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folderAtMic_));
    EXPECT_FALSE(calls->workFolder());
    EXPECT_EQ(calls->phase().kind, Kind::failed);
    EXPECT_FALSE(calls->startedAt());
}

TEST_F(CallRecorderTest, TheMicrophoneAloneGivesNoCallAudioAndNoOffset)
{
    const auto calls = recorder();
    test::runTask(calls->start(true, false));
    EXPECT_EQ(calls->phase().kind, Kind::recording);
    ASSERT_TRUE(calls->startedAt());
    const QString work = *calls->workFolder();
    EXPECT_TRUE(work.contains("/vl-call-"));
    // Only the owner may enter the folder that holds the raw tracks.
    EXPECT_EQ(permissions(work), 0700u);
    EXPECT_FALSE(monitor_.running);
    speak(1.5);
    // The level may not be there as soon as the blocks are delivered, so the event loop gets time
    // to bring it.
    ASSERT_TRUE(test::spinUntil([&] { return calls->micLevel() > 0; }));
    const float micLevel = calls->micLevel();
    // A 0.5 sine: −9 dB.
    EXPECT_NEAR(micLevel, 0.82f, 0.02f);
    EXPECT_EQ(calls->systemLevel(), 0);

    const CallRecorder::Recording record = test::runTask(calls->stop(calls_));
    // Named after the start the recorder reports, not the time now, as the minute may have changed
    // since.
    EXPECT_EQ(record.combined.fileName(), CallMixdown::recordingName(record.started) + ".m4a");
    EXPECT_EQ(record.combined.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash), calls_);
    EXPECT_NEAR(record.duration, 1.5, 0.15);
    ASSERT_TRUE(record.mic);
    EXPECT_EQ(*record.mic, QUrl::fromLocalFile(work + "/mic.m4a"));
    EXPECT_EQ(permissions(record.mic->toLocalFile()), 0600u);
    EXPECT_FALSE(record.system);
    EXPECT_EQ(record.systemOffset, 0);
    EXPECT_FALSE(QFileInfo::exists(work + "/system.m4a"));

    // After the stop: idle, the last levels and the tracks kept.
    EXPECT_EQ(calls->phase().kind, Kind::idle);
    EXPECT_FALSE(calls->startedAt());
    EXPECT_EQ(calls->micLevel(), micLevel);
    EXPECT_TRUE(QFileInfo::exists(record.mic->toLocalFile()));
    // Removes the working folder with its tracks and leaves the combined file, which lies in
    // another folder.
    test::runTask(calls->cleanUp());
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_TRUE(QFileInfo::exists(record.combined.toLocalFile()));
}

// The call audio's first buffer time is kept, yet without a microphone
// there is nothing to line it up with.
TEST_F(CallRecorderTest, TheCallAudioAloneGivesNoMicrophoneAndNoOffset)
{
    const auto calls = recorder();
    test::runTask(calls->start(false, true));
    EXPECT_TRUE(monitor_.running);
    EXPECT_EQ(mic_, nullptr);
    // Stamped five seconds ahead on purpose: an offset applied by mistake would show as about 5
    // here and as a recording of some 6 s.
    play(1.2, MonitorCapture::monotonicSeconds() + 5);
    ASSERT_TRUE(test::spinUntil([&] { return calls->systemLevel() > 0; }));
    // The largest sample times 1.6: 0.5 × 1.6 = 0.8.
    EXPECT_FLOAT_EQ(calls->systemLevel(), 0.8f);
    const QString work = *calls->workFolder();
    const CallRecorder::Recording record = test::runTask(calls->stop(calls_));
    EXPECT_TRUE(monitor_.stopped);
    EXPECT_FALSE(record.mic);
    ASSERT_TRUE(record.system);
    EXPECT_EQ(permissions(record.system->toLocalFile()), 0600u);
    EXPECT_EQ(record.systemOffset, 0);
    EXPECT_FALSE(QFileInfo::exists(work + "/mic.m4a"));
    EXPECT_NEAR(record.duration, 1.2, 0.15);
    EXPECT_FLOAT_EQ(calls->systemLevel(), 0.8f);
    // A discard after a finished stop clears the working folder just as cleanUp does.
    test::runTask(calls->discard());
    EXPECT_FALSE(QFileInfo::exists(work));
}

// Both sides: the call audio, heard 2 s after the microphone's first
// block, starts 2 s into the saved file.
TEST_F(CallRecorderTest, TheCallAudioIsLinedUpAfterTheMicrophone)
{
    const auto calls = recorder();
    test::runTask(calls->start(true, true));
    // Read just before the first block is delivered, so it lies close to the time the recorder
    // notes for the microphone. The tolerance of 0.25 below takes up the gap.
    const double spoken = MonitorCapture::monotonicSeconds();
    speak(1);
    // Both seconds of sound are handed over at once. The two-second gap exists only in the time
    // stamps, so the offset must come from them and not from when the blocks arrive.
    play(1, spoken + 2);
    const CallRecorder::Recording record = test::runTask(calls->stop(calls_));
    ASSERT_TRUE(record.mic && record.system);
    EXPECT_NEAR(record.systemOffset, 2, 0.25);
    EXPECT_NEAR(record.duration, record.systemOffset + 1, 0.15);
    const std::vector<float> samples = test::decoded(record.combined.toLocalFile());
    EXPECT_GT(test::loudness(samples, 0.1, 0.7), 0.2);
    // The microphone ends at 1 s, and with the tolerance above the call audio begins no earlier
    // than 1.75 s, so this window is silent whichever offset was measured.
    EXPECT_LT(test::loudness(samples, 1.1, 1.7), 0.01);
    EXPECT_GT(test::loudness(samples, record.systemOffset + 0.1, record.systemOffset + 0.9), 0.2);
    test::runTask(calls->cleanUp());
}

TEST(CallRecorderOffsetTest, TheOffsetIsNeverNegativeAndNeedsBothSides)
{
    // The microphone's first time comes first, then the call audio's: 12.5 − 10 = 2.5.
    EXPECT_DOUBLE_EQ(CallRecorder::systemOffset(10, 12.5), 2.5);
    EXPECT_EQ(CallRecorder::systemOffset(10, 9), 0);  // the call audio heard first
    EXPECT_EQ(CallRecorder::systemOffset(std::nullopt, 12), 0);
    EXPECT_EQ(CallRecorder::systemOffset(10, std::nullopt), 0);
    // A time that is not a number would otherwise carry through the subtraction into the offset.
    EXPECT_EQ(CallRecorder::systemOffset(10, std::nan("")), 0);
}

// The call audio never sent a buffer and there was no microphone: the save
// fails, the phase says why and the folder stays for a discard.
TEST_F(CallRecorderTest, SilentCallAudioAloneRecordsNothing)
{
    const auto calls = recorder();
    test::runTask(calls->start(false, true));
    const QString work = *calls->workFolder();
    const QString nothing = CallFailure::nothingRecorded().message();
    // stop() yields a Recording while failureOf takes a task without a result, so a small
    // coroutine drops it. The captures stay valid because the lambda lives until the whole
    // statement ends, and failureOf has run the task to its end by then.
    EXPECT_EQ(failureOf([&]() -> QCoro::Task<> { (void)co_await calls->stop(calls_); }()), nothing);
    EXPECT_EQ(calls->phase(), CallRecorder::Phase::failed(nothing));
    EXPECT_FALSE(QFileInfo::exists(work + "/system.m4a"));
    EXPECT_TRUE(QFileInfo::exists(work));
    // The calls folder is not made for a recording that holds nothing.
    EXPECT_FALSE(QFileInfo::exists(calls_.toLocalFile()));
    test::runTask(calls->discard());
    EXPECT_EQ(calls->phase().kind, Kind::idle);
    EXPECT_FALSE(QFileInfo::exists(work));
}

// A second start while recording would leak the first recording's sources
// and folder: it is refused and the recording goes on.
TEST_F(CallRecorderTest, AStartWhileRecordingIsRefused)
{
    const auto calls = recorder();
    test::runTask(calls->start(true, true));
    const QString work = *calls->workFolder();
    EXPECT_EQ(failureOf(calls->start(true, true)), "A call is already being recorded.");
    EXPECT_EQ(calls->phase().kind, Kind::recording);
    // The same folder as before shows that the refused start did not replace the running
    // recording's state.
    EXPECT_EQ(calls->workFolder(), work);
    EXPECT_TRUE(monitor_.running);
    // A discard is allowed in the middle of a recording. It stops the sources as well as removing
    // the folder.
    test::runTask(calls->discard());
    EXPECT_FALSE(monitor_.running);
    EXPECT_FALSE(QFileInfo::exists(work));
    EXPECT_EQ(calls->phase().kind, Kind::idle);
}

// Discarded while the sound server has not answered the start: the start
// ends what it began once it answers, no second start runs meanwhile, and
// the phase stays idle.
TEST_F(CallRecorderTest, ADiscardWhileTheCallAudioStartsEndsThatStart)
{
    const auto calls = recorder();
    std::promise<void> answered;
    monitor_.answer = answered.get_future().share();
    // A QCoro task runs at once up to its first suspension, so the phase has changed before
    // anything awaits it.
    QCoro::Task<> starting = calls->start(true, true);
    EXPECT_EQ(calls->phase().kind, Kind::starting);
    // The folder is made before the sound server answers, which gives the discard something to
    // remove.
    ASSERT_TRUE(test::spinUntil([&] { return calls->workFolder().has_value(); }));
    const QString work = *calls->workFolder();
    test::runTask(calls->discard());
    EXPECT_EQ(calls->phase().kind, Kind::idle);
    // The phase already says idle, yet the first start still hangs in the monitor. The refusal
    // must therefore rest on that pending start and not on the phase alone.
    EXPECT_EQ(failureOf(calls->start(true, true)), "A call is already being recorded.");
    // Must come before the pending task is awaited, or the monitor would go on waiting and the
    // task would never end.
    answered.set_value();
    EXPECT_EQ(failureOf(std::move(starting)), "The recording was stopped before it started.");
    EXPECT_EQ(calls->phase().kind, Kind::idle);
    EXPECT_FALSE(calls->startedAt());
    EXPECT_TRUE(monitor_.stopped);
    EXPECT_FALSE(monitor_.running);
    // After the answer the start notices the discard before it goes on to the microphone, so none
    // was ever made.
    EXPECT_EQ(mic_, nullptr);
    EXPECT_FALSE(calls->workFolder());
    EXPECT_FALSE(QFileInfo::exists(work));
}

// The real sources: the private sound server's output monitor and its
// pipe microphone through Qt Multimedia.
class CallRecorderServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test's body from running.
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            GTEST_SKIP() << "sox is not installed (sudo apt install sox)";
    }
    test::TempFolder temp_;
};

TEST_F(CallRecorderServerTest, NoOutputIsSaid)
{
    test::PrivateSoundServer server;
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    CallRecorder calls;
    try {
        test::runTask(calls.start(true, true));
        // FAIL returns from the test and does not throw, so the catch below can't swallow it.
        FAIL() << "started without an output";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), "No sound output to take the call audio from.");
    }
    EXPECT_EQ(calls.phase(), CallRecorder::Phase::failed("No sound output to take the call audio from."));
    EXPECT_FALSE(calls.workFolder());
}

TEST_F(CallRecorderServerTest, NoSoundServerIsSaid)
{
    test::ScopedEnvironment environment;
    // Points the client at a socket path in the temporary folder where no server listens. The
    // slash binds tighter than the plus, so the path is built before the prefix is added.
    environment.set("PULSE_SERVER", ("unix:" + temp_ / QStringLiteral("none")).toUtf8());
    CallRecorder calls;
    try {
        test::runTask(calls.start(false, true));
        FAIL() << "started without a sound server";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), CallFailure::noServer().message());
    }
    EXPECT_EQ(calls.phase().kind, Kind::failed);
}

TEST_F(CallRecorderServerTest, BothSidesAreRecordedFromTheSoundServer)
{
    test::PrivateSoundServer server(test::PrivateSoundServer::Output::speakers);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    const QString speech = temp_ / QStringLiteral("speech.wav");
    const QString far = temp_ / QStringLiteral("far.wav");
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "1", "-b", "16", speech, "synth",
                                                        "2", "sine", "300", "vol", "0.4"}),
              0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "2", "-b", "16", far, "synth",
                                                        "1.5", "sine", "600", "vol", "0.5"}),
              0);
    CallRecorder calls;
    try {
        test::runTask(calls.start(true, true));
    } catch (const Error& error) {
        // Real devices may fail to start for reasons of the machine, so this skips the test where
        // the driven tests would fail.
        GTEST_SKIP() << "the private server's sources did not start: " << error.message().toStdString();
    }
    server.play(speech);
    ASSERT_TRUE(server.playThroughOutput(far));
    // Both thresholds lie below what the tones should reach: a 0.4 sine is about −11 dB, or 0.78
    // on the meter, and a peak of 0.5 reads 0.8.
    EXPECT_TRUE(test::spinUntil([&] { return calls.micLevel() > 0.5f && calls.systemLevel() > 0.6f; }));
    server.waitPlayed();
    // Gives the last buffers still on their way time to reach the recorder before the stop.
    test::runEventLoop(std::chrono::milliseconds(300));
    const CallRecorder::Recording record = test::runTask(calls.stop(QUrl::fromLocalFile(temp_ / QStringLiteral("Calls"))));
    ASSERT_TRUE(record.mic && record.system);
    const std::optional<MediaProbe::Media> mic = MediaProbe::probe(nativePath(*record.mic));
    const std::optional<MediaProbe::Media> system = MediaProbe::probe(nativePath(*record.system));
    ASSERT_TRUE(mic && system);
    EXPECT_EQ(mic->streams.first().channels, 1);
    EXPECT_EQ(system->streams.first().channels, 2);
    // The played file lasts 1.5 s, so at most a tenth of a second may be lost.
    EXPECT_GE(system->duration, 1.4);
    EXPECT_GE(record.systemOffset, 0);
    const std::optional<MediaProbe::Media> saved = MediaProbe::probe(nativePath(record.combined));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->streams.size(), 1);
    // The saved file ends with whichever side ends later, the call audio counted from its offset.
    EXPECT_NEAR(record.duration, std::max(mic->duration, record.systemOffset + system->duration), 0.2);
    test::runTask(calls.cleanUp());
}

} // namespace
} // namespace tarnwick
