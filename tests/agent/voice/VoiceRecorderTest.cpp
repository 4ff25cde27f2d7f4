/*
 * Drives a VoiceRecorder on a clock moved by hand and an input fed by the test, so that limits of
 * many seconds are checked without waiting for them. The recorder() helper wires both in and notes
 * what each finish hands over and when. A case calls start(), which makes the input, and then
 * either feeds sound made by sox through it or gives chunks straight to collectChunk. The queue of
 * refusals decides which attempts to open the input fail. Together the cases cover the speech
 * threshold, the ways a capture ends, the second attempt and a restart.
 */
#include "agent/voice/VoiceRecorder.h"
#include "platform/audio/AudioInput.h"
#include "support/ManualClock.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <deque>

namespace tarnwick {
namespace {

using namespace std::chrono_literals;
using Phase = VoiceRecorder::Phase;

// A microphone that starts as told and is fed by the test through the
// input's own sample path.
class DrivenInput : public AudioInput {
public:
    // The refusal is the message a failed start reports; std::nullopt lets the input start.
    explicit DrivenInput(std::optional<QString> refusal) : refusal_(std::move(refusal)) {}

protected:
    std::optional<QString> startDevice() override { return refusal_; }
    // There is no device behind this input, so nothing has to be released.
    void stopDevice() override {}

private:
    std::optional<QString> refusal_;
};

// Mono floats at 48 kHz, made by sox as a WAV and read back as raw floats.
QList<float> soxSamples(const test::TempFolder& temp, const QStringList& effects)
{
    // The file names are fixed, so a second call in the same folder replaces the first sound.
    const QString wav = temp / QStringLiteral("speech.wav");
    const QString raw = temp / QStringLiteral("speech.f32");
    QProcess::execute(QStringLiteral("sox"), QStringList{"-n", "-r", "48000", "-c", "1", "-b", "16", wav} + effects);
    // Raw output has no header and uses the machine's own byte order, which the copy into floats
    // below relies on.
    QProcess::execute(QStringLiteral("sox"), {wav, "-e", "floating-point", "-b", "32", "-t", "raw", raw});
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // Whole floats alone are counted: a file of 10 bytes would give 2 samples, and the copy takes
    // just those 8 bytes.
    QList<float> samples(bytes.size() / qsizetype(sizeof(float)));
    std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * sizeof(float));
    return samples;
}

class VoiceRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here keeps the body of the test from running, for each case of the fixture,
        // even those that make no sound with sox.
        if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
            GTEST_SKIP() << "sox is not installed (sudo apt install sox)";
    }

    std::unique_ptr<VoiceRecorder> recorder()
    {
        // The recorder calls this when it opens an input, and each call uses up one entry of the
        // queue. Once the queue is empty, inputs start without trouble.
        auto made = std::make_unique<VoiceRecorder>(clock, [this] {
            std::optional<QString> refusal;
            if (!refusals.empty()) {
                refusal = refusals.front();
                refusals.pop_front();
            }
            auto input = std::make_unique<DrivenInput>(refusal);
            // The recorder owns the input; this plain pointer is just for feeding it and must not
            // be used once the recorder has let it go.
            input_ = input.get();
            return input;
        });
        made->setOnFinish([this](QList<float> samples) {
            finished.append(std::move(samples));
            finishedAt.append(clock->now());
        });
        return made;
    }

    void advance(Clock::Duration duration)
    {
        // Moving the clock makes the timers due, and the event pass then lets what they have
        // queued run.
        clock->advance(duration);
        QCoreApplication::processEvents();
    }

    // Feeds the samples block by block through the input, moving the clock
    // by each block's length, until the recorder stops or they run out.
    // Answers how many 16 kHz samples the input handed on.
    qsizetype feed(VoiceRecorder& recorder, const QList<float>& samples)
    {
        qsizetype handed = 0;
        // Takes the place of the handler the input had, to count the samples on their way to the
        // recorder. The input exists only after start(), so feed() must come later.
        input_->setChunkHandler([&](QList<float> chunk) {
            handed += chunk.size();
            recorder.collectChunk(std::move(chunk));
        });
        constexpr qsizetype block = AudioInput::kBlockFrames;
        // A rest shorter than a block is not delivered, and the phase is checked before each block
        // because a block can end the capture.
        for (qsizetype at = 0; at + block <= samples.size() && recorder.phase() == Phase::listening; at += block) {
            // The clock moves first, so the recorder sees the block at the time it ends. The
            // length is in whole microseconds: 4800 frames, for example, would be 100000.
            clock->advance(std::chrono::microseconds(block * 1000000 / 48000));
            input_->deliver(samples.constData() + at, block, 48000, 1);
        }
        return handed;
    }

    std::shared_ptr<test::ManualClock> clock = std::make_shared<test::ManualClock>();
    std::deque<std::optional<QString>> refusals;
    AudioInput* input_ = nullptr;
    QList<QList<float>> finished;
    QList<Clock::Duration> finishedAt;
    test::TempFolder temp;
};

TEST_F(VoiceRecorderTest, TheSpeechThresholdFollowsTheNoiseFloor)
{
    // The threshold does not grow in step with the floor: a floor five times higher, 0.01 instead
    // of 0.002, takes it from 0.012 to 0.025.
    EXPECT_DOUBLE_EQ(VoiceRecorder::speechThreshold(0.002), 0.012);
    EXPECT_DOUBLE_EQ(VoiceRecorder::speechThreshold(0.01), 0.025);
    const struct {
        float floor;
        float chunk;
        // The chunks lie just above and just below the two thresholds: 0.0125 and 0.0115 around
        // 0.012, then 0.026 and 0.024 around 0.025.
        bool speech;
    } cases[] = {{0.002f, 0.0125f, true}, {0.002f, 0.0115f, false}, {0.01f, 0.024f, false}, {0.01f, 0.026f, true}};
    for (const auto& step : cases) {
        auto made = recorder();
        made->start();
        ASSERT_EQ(made->phase(), Phase::listening);
        // Three even chunks settle the noise floor before the one that is judged against it.
        for (int i = 0; i < 3; ++i)
            made->collectChunk(QList<float>(2048, step.floor));
        EXPECT_FLOAT_EQ(float(made->noiseFloor()), step.floor);
        made->collectChunk(QList<float>(2048, step.chunk));
        EXPECT_EQ(made->heardSpeech(), step.speech) << step.floor << " " << step.chunk;
    }
}

TEST_F(VoiceRecorderTest, SilenceStopsAfterSevenSecondsWithNoSamples)
{
    // Nine seconds, so that the recorder ends the capture and not the end of the sound.
    const QList<float> silence = soxSamples(temp, {"trim", "0", "9"});
    auto made = recorder();
    made->start();
    const Clock::Duration began = clock->now();
    feed(*made, silence);
    EXPECT_EQ(made->phase(), Phase::finished);
    ASSERT_EQ(finished.size(), 1);
    // The finish is still reported, but with an empty list, as no speech was heard.
    EXPECT_TRUE(finished.first().isEmpty());
    const auto after = finishedAt.first() - began;
    EXPECT_GT(after, 7s);
    // Time moves in whole blocks, so the stop comes a little after the limit and not exactly on
    // it.
    EXPECT_LT(after, 7100ms);
    EXPECT_EQ(made->level(), 0);
}

TEST_F(VoiceRecorderTest, SpeechStopsOnePointSixSecondsAfterItsEndWithAllSamples)
{
    // Half a second of quiet, a second and a half of tone, then quiet.
    const QList<float> speech =
        soxSamples(temp, {"synth", "1.5", "sine", "440", "vol", "0.3", "pad", "0.5", "4"});
    auto made = recorder();
    made->start();
    const Clock::Duration began = clock->now();
    const qsizetype handed = feed(*made, speech);
    EXPECT_EQ(made->phase(), Phase::finished);
    ASSERT_EQ(finished.size(), 1);
    // The quiet before and after the tone belongs to the result too, so the counts agree exactly.
    EXPECT_EQ(finished.first().size(), handed);
    const auto after = finishedAt.first() - began;
    // 0.5 s of quiet, 1.5 s of tone and 1.6 s of waiting make 3.6 s.
    EXPECT_GT(after, 3600ms);
    EXPECT_LT(after, 3750ms);
    EXPECT_TRUE(made->heardSpeech());
}

TEST_F(VoiceRecorderTest, UnbrokenSpeechStopsAfterThirtySeconds)
{
    // A quiet start for the noise floor, then tone past the limit.
    const QList<float> speech = soxSamples(temp, {"synth", "32", "sine", "300", "vol", "0.3", "pad", "0.5", "0"});
    auto made = recorder();
    made->start();
    const Clock::Duration began = clock->now();
    feed(*made, speech);
    ASSERT_EQ(finished.size(), 1);
    const auto after = finishedAt.first() - began;
    EXPECT_GT(after, 30s);
    EXPECT_LT(after, 30100ms);
    // 30 s at 16 kHz are 480000 samples; the tolerance is two chunks of 2048, or 4096.
    EXPECT_NEAR(double(finished.first().size()), 30 * 16000.0, 2 * 2048.0);
}

TEST_F(VoiceRecorderTest, OneFailedStartIsTriedAgainAfterFourTenthsWithoutAMessage)
{
    refusals = {QStringLiteral("The microphone didn't start: busy"), std::nullopt};
    auto made = recorder();
    // Collecting the phases shows that the failed first attempt is not announced: listening is the
    // first change that listeners hear of.
    QList<Phase> seen;
    QObject::connect(made.get(), &VoiceRecorder::phaseChanged, [&] { seen.append(made->phase()); });
    made->start();
    EXPECT_EQ(made->phase(), Phase::idle);
    // One millisecond short of the delay, then exactly on it, which pins the 0.4 s from both
    // sides.
    advance(399ms);
    EXPECT_EQ(made->phase(), Phase::idle);
    advance(1ms);
    EXPECT_EQ(made->phase(), Phase::listening);
    EXPECT_EQ(seen, QList<Phase>{Phase::listening});
    EXPECT_TRUE(made->failure().isEmpty());
}

TEST_F(VoiceRecorderTest, TwoFailedStartsShowTheSecondMessage)
{
    // The two messages differ so that the one kept can be told apart.
    refusals = {QStringLiteral("No microphone found."), QStringLiteral("The microphone didn't start: gone")};
    auto made = recorder();
    made->start();
    advance(400ms);
    EXPECT_EQ(made->phase(), Phase::failed);
    EXPECT_EQ(made->failure(), QStringLiteral("The microphone didn't start: gone"));
}

TEST_F(VoiceRecorderTest, StoppingWhileIdleCallsNothing)
{
    auto made = recorder();
    QSignalSpy phases(made.get(), &VoiceRecorder::phaseChanged);
    made->stop();
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(made->phase(), Phase::idle);
    EXPECT_EQ(phases.count(), 0);
}

TEST_F(VoiceRecorderTest, StartingWhileListeningEndsTheCaptureWithoutFinishing)
{
    auto made = recorder();
    made->start();
    // Gives the first capture something to lose, so the empty samples after the restart mean they
    // were dropped.
    made->collectChunk(QList<float>(2048, 0.3f));
    made->start();
    EXPECT_EQ(made->phase(), Phase::listening);
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_TRUE(made->capturedSamples().isEmpty());
    EXPECT_FALSE(made->heardSpeech());
}

TEST_F(VoiceRecorderTest, PermissionSentencesAreRecognised)
{
    // The message is judged by its wording, so a change to the sentence about access has to keep
    // being recognised here.
    EXPECT_TRUE(VoiceRecorder::isPermissionProblem(QStringLiteral(
        "The microphone is off for Tarnwick — allow it in System Settings ▸ Privacy & Security ▸ Microphone.")));
    EXPECT_FALSE(VoiceRecorder::isPermissionProblem(QStringLiteral("The microphone didn't start: busy")));
}

} // namespace
} // namespace tarnwick
