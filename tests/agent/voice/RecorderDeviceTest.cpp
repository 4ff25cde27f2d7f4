#include "agent/voice/VoiceRecorder.h"
#include "platform/audio/AudioInput.h"
#include "support/EventLoop.h"
#include "support/PrivateSoundServer.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

// The real microphone path: Qt Multimedia's source on a private PulseAudio
// server whose default input is a pipe fed with a sox-made tone.
TEST(RecorderDeviceTest, TheRecorderHearsSpeechFromTheDefaultSource)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        GTEST_SKIP() << "sox is not installed (sudo apt install sox)";
    test::PrivateSoundServer server;
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    test::TempFolder temp;
    const QString wav = temp / QStringLiteral("speech.wav");
    QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "1", "-b", "16", wav, "synth", "1.5", "sine",
                                              "440", "vol", "0.3", "pad", "0.5", "3"});

    VoiceRecorder recorder;
    QList<QList<float>> finished;
    recorder.setOnFinish([&](QList<float> samples) { finished.append(std::move(samples)); });
    recorder.start();
    if (recorder.phase() != VoiceRecorder::Phase::listening) {
        // A refused first open is tried again 0.4 s later.
        (void)test::spinUntil([&] { return recorder.phase() != VoiceRecorder::Phase::idle; });
    }
    if (recorder.phase() == VoiceRecorder::Phase::failed)
        GTEST_SKIP() << "the private server's source did not start: " << recorder.failure().toStdString();
    ASSERT_EQ(recorder.phase(), VoiceRecorder::Phase::listening);
    server.play(wav);
    double loudest = 0;
    QObject::connect(&recorder, &VoiceRecorder::levelChanged, [&] { loudest = std::max(loudest, recorder.level()); });
    EXPECT_TRUE(test::spinUntil([&] { return recorder.heardSpeech(); }));
    // The pipe hands its data over faster than it would be spoken and then
    // goes quiet, so the pauses are timed on a driven clock elsewhere; here
    // the capture is ended by hand once the tone is in.
    (void)test::spinUntil([&] { return recorder.capturedSamples().size() > 24000; });
    recorder.stop();
    ASSERT_EQ(finished.size(), 1);
    EXPECT_EQ(recorder.phase(), VoiceRecorder::Phase::finished);
    // At 16 kHz: at least the tone's second and a half.
    EXPECT_GT(finished.first().size(), 24000);
    EXPECT_GT(loudest, 0.9);
    EXPECT_EQ(recorder.level(), 0);
}

} // namespace
} // namespace tarnwick
