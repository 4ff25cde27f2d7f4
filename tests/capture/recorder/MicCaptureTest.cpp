/*
 * Tests the parts of the microphone path one by one and then together. The first three tests need
 * no sound: they check the shifting of sample times, the single clock correction and the choice of
 * device. The last one plays a tone into a private sound server, collects what MicCapture hands to
 * its callback under a lock, and after the stop checks the thread, the format and the times of the
 * buffers.
 */
#include "MovieFixtures.h"

#include "capture/recorder/CaptureSourceError.h"
#include "capture/recorder/MicCapture.h"
#include "platform/media/HostClock.h"
#include "platform/media/SourceClock.h"
#include "support/EventLoop.h"
#include "support/PrivateSoundServer.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <limits>
#include <mutex>

extern "C" {
#include <libavutil/frame.h>
}

namespace tarnwick {
namespace {

constexpr qint64 kSecond = HostClock::kNanosPerSecond;

TEST(MicCapture, ShiftingASampleMovesOnlyItsValidTimes)
{
    const MediaSample sample = test::toneSample(48000, 1, 480, 7 * kSecond);
    const std::optional<MediaSample> same = shiftTimestamps(sample, 0);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->pts, sample.pts);
    EXPECT_EQ(same->frame.get(), sample.frame.get()) << "the very same samples";

    const std::optional<MediaSample> later = shiftTimestamps(sample, 1.5);
    ASSERT_TRUE(later);
    // 7 s moved by 1.5 s gives 8.5 s.
    EXPECT_EQ(later->pts, 8 * kSecond + kSecond / 2);
    EXPECT_EQ(later->dts, std::nullopt) << "an invalid decode time stays invalid";
    EXPECT_EQ(later->frame.get(), sample.frame.get()) << "the samples are shared, not copied";

    MediaSample decoded = sample;
    decoded.dts = 6 * kSecond;
    // A decode time that is set moves by the same amount: 7 s becomes 4.75 s and 6 s becomes 3.75
    // s.
    const std::optional<MediaSample> earlier = shiftTimestamps(decoded, -2.25);
    ASSERT_TRUE(earlier);
    EXPECT_EQ(earlier->pts, 4 * kSecond + 3 * kSecond / 4);
    EXPECT_EQ(earlier->dts, 3 * kSecond + 3 * kSecond / 4);

    MediaSample late = sample;
    // One second below the largest value, so adding two seconds would overflow. The result is then
    // empty, not a wrapped time, and a shift that is not a number is refused in the same way.
    late.pts = std::numeric_limits<qint64>::max() - kSecond;
    EXPECT_EQ(shiftTimestamps(late, 2.0), std::nullopt) << "past the 64-bit range";
    EXPECT_EQ(shiftTimestamps(sample, std::nan("")), std::nullopt);
}

TEST(MicCapture, ASourceClockFarFromTheHostIsShiftedOnceForGood)
{
    // Offsets under half a second are left alone in either direction; from exactly 0.5 s on, the
    // whole offset is taken out. A sample that is behind gets a positive shift.
    const struct {
        double firstBehind;  // seconds the first sample's time lies behind the host time
        double shift;
    } cases[] = {{0.3, 0}, {-0.3, 0}, {0.49, 0}, {10, 10}, {-10, -10}, {0.5, 0.5}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.firstBehind);
        SourceClock clock;
        const qint64 host = 1000 * kSecond;
        // For an offset of 10 the sample is stamped 990 s against a host time of 1000 s, and is
        // placed at 1000 s.
        const qint64 first = host - qint64(each.firstBehind * kSecond);
        const std::optional<MediaSample> placed = clock.place(test::toneSample(48000, 1, 64, first), host);
        ASSERT_TRUE(placed);
        EXPECT_NEAR(HostClock::secondsFromNanos(*placed->pts - first), each.shift, 1e-6) << "the first sample too";
        // A later sample keeps the first one's shift, wherever the host is.
        const std::optional<MediaSample> next =
            clock.place(test::toneSample(48000, 1, 64, first + kSecond), host + 60 * kSecond);
        ASSERT_TRUE(next);
        // The host has moved on by 60 s but the sample by only one. Working the shift out again
        // would give 69 s in the case of 10; the kept shift leaves the two samples one second
        // apart.
        EXPECT_EQ(*next->pts - *placed->pts, kSecond);
        EXPECT_EQ(clock.shift(), each.shift);
    }
}

TEST(MicCapture, AGoneDeviceFallsBackToTheDefaultAndNoneIsSaid)
{
    const QList<CaptureDevices::Device> present{{"usb-1", "Desk mic"}, {"builtin", "Built-in"}};
    // The wanted device wins if it is present, then the fallback is taken, and with neither the
    // choice is empty. Ids are compared with their case, so "USB-1" does not find "usb-1".
    const struct {
        std::optional<QString> wanted;
        QList<CaptureDevices::Device> present;
        std::optional<QString> fallback;
        std::optional<QString> chosen;
    } cases[] = {
        {"usb-1", present, "builtin", "usb-1"},
        {"unplugged", present, "builtin", "builtin"},
        {std::nullopt, present, "builtin", "builtin"},
        {"unplugged", {}, std::nullopt, std::nullopt},
        {"USB-1", present, std::nullopt, std::nullopt},
    };
    for (const auto& each : cases)
        EXPECT_EQ(MicCapture::chooseDevice(each.wanted, each.present, each.fallback), each.chosen)
            << qPrintable(each.wanted.value_or("none"));
    EXPECT_EQ(CaptureSourceError::noDevice(CaptureSourceError::Kind::microphone).message(),
              "No microphone found. Connect one or choose another in Settings › Screen Recording.");
    EXPECT_EQ(CaptureSourceError::noDevice(CaptureSourceError::Kind::camera).message(),
              "No camera found. Connect one or choose another in Settings › Screen Recording.");
}

// The private sound server's pipe source stands for the microphone.
TEST(MicCapture, TheMicrophoneIsHeardOnItsOwnThreadOnTheHostClock)
{
    if (QStandardPaths::findExecutable(QStringLiteral("sox")).isEmpty())
        GTEST_SKIP() << "sox is not installed (sudo apt install sox)";
    test::PrivateSoundServer server;
    if (!server.problem().isEmpty())
        GTEST_SKIP() << server.problem().toStdString();
    test::TempFolder temp;
    const QString tone = temp / QStringLiteral("tone.wav");
    // A mono tone of 1.5 s at half volume, so its peaks lie near 0.5.
    ASSERT_EQ(QProcess::execute(QStringLiteral("sox"), {"-n", "-r", "48000", "-c", "1", "-b", "16", tone, "synth",
                                                        "1.5", "sine", "500", "vol", "0.5"}),
              0);

    // Plain values copied out of each buffer, so that the checks can run on the test's thread
    // after the stop.
    struct Heard {
        QString thread;
        qint64 pts = 0;
        int frames = 0;
        int rate = 0;
        int channels = 0;
        int format = -1;
        float peak = 0;
    };
    std::mutex lock;
    std::vector<Heard> heard;
    MicCapture mic;
    // Called on the capture's own thread. It only measures and stores; the lock is taken just for
    // the list, after the peak has been found.
    mic.setOnBuffer([&](const MediaSample& sample) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        const AVFrame* frame = sample.frame.get();
        Heard one{QString::fromLatin1(name), *sample.pts, frame->nb_samples, frame->sample_rate,
                  frame->ch_layout.nb_channels, frame->format, 0};
        const auto* samples = reinterpret_cast<const float*>(frame->data[0]);
        for (int at = 0; at < frame->nb_samples; ++at)
            one.peak = std::max(one.peak, std::abs(samples[at]));
        std::lock_guard guard(lock);
        heard.push_back(one);
    });
    // Taken before the start, as the lower bound for the time of the first buffer.
    const qint64 before = HostClock::nowNanos();
    try {
        // No device has this id, so the start has to fall back to the server's default source.
        mic.start(QStringLiteral("a microphone that was unplugged"));
    } catch (const Error& error) {
        GTEST_SKIP() << "the private server's source did not start: " << error.message().toStdString();
    }
    // Played only once the microphone is running, so that the beginning of the tone is not lost.
    server.play(tone);
    auto loudFrames = [&] {
        std::lock_guard guard(lock);
        // Silence around the tone is left out: a buffer counts if its peak is over 0.3, well below
        // the tone's 0.5. The wait asks for 48,000 such frames, one second of the 1.5 s played.
        qint64 loud = 0;
        for (const Heard& each : heard)
            loud += each.peak > 0.3f ? each.frames : 0;
        return loud;
    };
    EXPECT_TRUE(test::spinUntil([&] { return loudFrames() >= 48000; }));
    mic.stop();
    const std::size_t count = heard.size();
    // Leaves time for a late buffer to arrive, which would change the size compared below.
    test::runEventLoop(std::chrono::milliseconds(100));
    std::lock_guard guard(lock);
    EXPECT_EQ(heard.size(), count) << "nothing after stop";
    ASSERT_GE(heard.size(), 2u);
    EXPECT_GE(heard.front().pts, before - kSecond / 2);
    EXPECT_LE(heard.front().pts, HostClock::nowNanos());
    // Each time is compared with the sum of all frames before it, so a lost buffer would put every
    // later one off. The 1 ns allowed is for rounding: 1,000 frames at 48,000 a second last
    // 20,833,333.3 ns.
    qint64 counted = 0;
    for (const Heard& each : heard) {
        EXPECT_EQ(each.thread, "recorder.mic");
        EXPECT_EQ(each.rate, 48000);
        EXPECT_EQ(each.channels, 1);
        EXPECT_EQ(each.format, AV_SAMPLE_FMT_FLT);
        // Each buffer begins where the samples before it end.
        EXPECT_NEAR(double(each.pts - heard.front().pts), double(counted * kSecond / 48000), 1.0);
        counted += each.frames;
    }
}

} // namespace
} // namespace tarnwick
