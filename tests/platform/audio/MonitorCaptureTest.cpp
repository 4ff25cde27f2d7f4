/*
 * Captures what a sound server plays and checks the three outcomes of a start: samples arriving,
 * no output to listen to, and no server at all. The handler runs on the capture's reading thread
 * and fills a shared record, which the test's thread reads under the same lock. A private server
 * and a changed environment keep the machine's own sound setup out of the results.
 */
#include "platform/audio/MonitorCapture.h"
#include "support/EventLoop.h"
#include "support/PrivateSoundServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>

namespace tarnwick {
namespace {

// What the handler was given, from the reading thread.
struct Heard {
    // Guards all the fields below. Code that reads a field directly, rather than through peak() or
    // count(), has to take it too.
    std::mutex lock;
    int blocks = 0;
    qsizetype frames = 0;
    float loudest = 0;
    double firstHeardAt = 0;

    MonitorCapture::Samples handler()
    {
        return [this](const float* samples, qsizetype count, double heardAt) {
            const std::lock_guard hold(lock);
            // Must come before the increment, since a count of 0 is what marks the first block.
            if (blocks == 0)
                firstHeardAt = heardAt;
            ++blocks;
            // Overwritten on each call, so it holds the size of the latest block.
            frames = count;
            // The count is in frames, so the buffer holds that many samples for each channel.
            for (qsizetype at = 0; at < count * MonitorCapture::kChannels; ++at)
                loudest = std::max(loudest, std::fabs(samples[at]));
        };
    }
    float peak()
    {
        const std::lock_guard hold(lock);
        return loudest;
    }
    int count()
    {
        const std::lock_guard hold(lock);
        return blocks;
    }
};

// The real road: libpulse's simple API on a private PulseAudio whose
// default output is a null sink, played into by the test.
TEST(MonitorCaptureTest, HearsWhatTheDefaultOutputPlays)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        GTEST_SKIP() << "sox is not installed (sudo apt install sox)";
    test::PrivateSoundServer server(test::PrivateSoundServer::Output::speakers);
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    test::TempFolder temp;
    const QString wav = temp / QStringLiteral("tone.wav");
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "2", "-b", "16", wav, "synth",
                                                        "1", "sine", "440", "vol", "0.5"}),
              0);

    // Declared before the capture so that it is destroyed after it: the handler keeps a pointer to
    // this object.
    Heard heard;
    MonitorCapture capture;
    // A lower bound for the first block's time, to which the check below adds a second of slack.
    const double before = MonitorCapture::monotonicSeconds();
    const std::optional<MonitorCapture::Refusal> refusal = capture.start(heard.handler());
    ASSERT_FALSE(refusal) << refusal->reason.toStdString();
    ASSERT_TRUE(server.playThroughOutput(wav));
    // The tone is made at half scale, so its peak should be near 0.5. Passing 0.4 shows that it
    // arrived, and staying under 0.6 that it was not made louder.
    EXPECT_TRUE(test::spinUntil([&] { return heard.peak() > 0.4f; }, std::chrono::seconds(10)));
    server.waitPlayed();
    capture.stop();
    const int blocks = heard.count();
    EXPECT_LT(heard.peak(), 0.6f);
    {
        // The mutex is not recursive, so peak() and count() must not be called inside this block.
        const std::lock_guard hold(heard.lock);
        EXPECT_EQ(heard.frames, MonitorCapture::kBlockFrames);
        // Heard on the same clock, after the start, not in the future.
        EXPECT_GT(heard.firstHeardAt, before - 1);
        EXPECT_LT(heard.firstHeardAt, MonitorCapture::monotonicSeconds());
    }
    // No handler call after stop.
    QThread::msleep(300);
    EXPECT_EQ(heard.count(), blocks);
}

TEST(MonitorCaptureTest, AServerWithoutAnOutputHasNothingToListenTo)
{
    test::PrivateSoundServer server;
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    Heard heard;
    MonitorCapture capture;
    const std::optional<MonitorCapture::Refusal> refusal = capture.start(heard.handler());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, MonitorCapture::Refusal::Kind::noOutput) << refusal->reason.toStdString();
}

TEST(MonitorCaptureTest, NoSoundServerIsSaidSo)
{
    test::TempFolder temp;
    test::ScopedEnvironment environment;
    // Points libpulse at a socket path in a new folder where nothing listens, so a server already
    // running on the machine is not reached.
    environment.set("PULSE_SERVER", ("unix:" + temp / QStringLiteral("none")).toUtf8());
    Heard heard;
    MonitorCapture capture;
    const std::optional<MonitorCapture::Refusal> refusal = capture.start(heard.handler());
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->kind, MonitorCapture::Refusal::Kind::noServer) << refusal->reason.toStdString();
    // Stopping after a refused start has to work too, and the handler must not have run.
    capture.stop();
    EXPECT_EQ(heard.count(), 0);
}

} // namespace
} // namespace tarnwick
