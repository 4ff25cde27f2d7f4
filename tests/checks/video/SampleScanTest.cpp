/*
 * Checks how the samples stored in a video track become key frame intervals, a reordering flag and
 * a bit rate mode. The first tests add samples to a SampleTally by hand and then read result(), so
 * each number can be worked out on paper. The clip tests encode real files with ffmpeg and read
 * the same figures from the video record that measureNow returns, including what is left when the
 * scan is cancelled midway.
 */
#include "checks/video/SampleScan.h"

#include "checks/video/VideoPreflight.h"
#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QList>

#include <gtest/gtest.h>

#include <atomic>

using namespace Qt::StringLiterals;

namespace tarnwick::VideoPreflight {
namespace {

// `count` samples at 25 a second, a key frame wherever `key` says.
template <typename Key>
SampleTally tally(int count, Key key)
{
    // Both times of a sample are equal and the sizes constant, so only the key flags tell one case
    // from another.
    SampleTally samples;
    for (int k = 0; k < count; ++k)
        samples.add(key(k), k / 25.0, k / 25.0, 100);
    return samples;
}

// One sample a second with the given sizes, then one in a last second.
SampleTally perSecond(const QList<qint64>& bytes)
{
    // Half past the second keeps each sample well inside it. The closing one-byte sample makes the
    // last second one that is not counted, so every given size stands for a whole second.
    SampleTally samples;
    for (qsizetype second = 0; second < bytes.size(); ++second)
        samples.add(true, double(second) + 0.5, double(second) + 0.5, bytes[second]);
    samples.add(true, double(bytes.size()) + 0.5, double(bytes.size()) + 0.5, 1);
    return samples;
}

TEST(SampleScanTest, KeyFrameIntervalsAreTheRunsBetweenKeyFrames)
{
    // The interval is the rounded mean length of the groups, the longest their maximum. Samples
    // before the first key frame and after the last one count as groups too: 100 samples with a
    // key every 12 make nine groups, and 100 / 9 rounds to 11.
    const struct {
        const char* what;
        SampleTally samples;
        qint64 interval;
        qint64 longest;
    } cases[] = {
        {"intra only", tally(50, [](int) { return true; }), 1, 1},
        {"every 12 of 100: 12 × 8 and 4", tally(100, [](int k) { return k % 12 == 0; }), 11, 12},
        {"three frames before the first key frame: 3, 12, 12", tally(27, [](int k) { return k == 3 || k == 15; }), 9, 12},
        {"one key frame", tally(10, [](int k) { return k == 0; }), 10, 10},
        {"no key frame", tally(7, [](int) { return false; }), 7, 7},
    };
    for (const auto& each : cases) {
        const std::optional<SampleScan> scan = each.samples.result();
        ASSERT_TRUE(scan) << each.what;
        EXPECT_EQ(scan->keyframeInterval, each.interval) << each.what;
        EXPECT_EQ(scan->maxKeyframeInterval, each.longest) << each.what;
    }
}

TEST(SampleScanTest, NoSampleGivesNothing) { EXPECT_EQ(SampleTally().result(), std::nullopt); }

TEST(SampleScanTest, BitRateModeNeedsThreeWholeSeconds)
{
    // The first case has a mean of 1000 and a standard deviation of about 82, hence a spread of
    // 0.082. All zeros have no mean to divide by and must still give a mode.
    const struct {
        QList<qint64> bytes;
        QString mode;
    } cases[] = {
        {{1000, 1100, 900}, u"CBR"_s},  // spread ≈ 0.082
        {{1000, 2000, 500}, u"VBR"_s},
        {{1000, 1000}, QString()},      // seconds 0, 1 and the last: two kept
        {{0, 0, 0}, u"VBR"_s},          // nothing stored is no constant rate
    };
    for (const auto& each : cases)
        EXPECT_EQ(perSecond(each.bytes).result()->bitrateMode, each.mode) << each.bytes.size();
}

TEST(SampleScanTest, ReorderingNeedsMoreThanHalfAMillisecond)
{
    // The two times of a sample are compared: 0.4 ms apart passes as rounding, 0.6 ms means
    // reordering.
    SampleTally close;
    close.add(true, 0.0004, 0, 10);
    close.add(false, std::nullopt, 5, 10);  // no presentation time: not compared
    EXPECT_FALSE(close.result()->hasBFrames);
    SampleTally apart;
    apart.add(true, 0.0006, 0, 10);
    apart.add(false, 0.04, 0.04, 10);
    EXPECT_TRUE(apart.result()->hasBFrames) << "the flag never goes back";
}

class SampleScanClipTest : public test::TempFolderTest {
protected:
    // Four seconds of H.264 at 25 frames a second with `arguments`.
    QUrl clip(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        const bool made = test::makeWithFfmpeg(
            path, QStringList{u"-f"_s, u"lavfi"_s, u"-i"_s, u"testsrc2=size=320x180:rate=25:duration=4"_s, u"-c:v"_s,
                              u"libx264"_s}
                      + arguments);
        return made ? fileURL(path) : QUrl();
    }

    // A missing record fails the test here and yields an empty one, so callers can read its fields
    // without a check.
    static Preflight::VideoInfo video(const QUrl& file, const IsCancelled& isCancelled = [] { return false; })
    {
        const Preflight::Measurements m = measureNow(file, [](double) {}, isCancelled);
        EXPECT_TRUE(m.video);
        return m.video.value_or(Preflight::VideoInfo());
    }
};

TEST_F(SampleScanClipTest, TheStoredFramesGiveTheirGroupsAndOrder)
{
    // The fields are optional, so comparing with false also fails when the flag is absent, which
    // EXPECT_FALSE on the optional would not show the same way.
    const Preflight::VideoInfo intra = video(clip(u"intra.mp4"_s, {u"-g"_s, u"1"_s}));
    EXPECT_EQ(intra.keyframeInterval, 1);
    EXPECT_EQ(intra.maxKeyframeInterval, 1);
    EXPECT_EQ(intra.hasBFrames, false);

    // Scene cut detection is off and both key frame limits are 12, so the encoder cannot add key
    // frames that would upset the count.
    const Preflight::VideoInfo groups =
        video(clip(u"groups.mp4"_s, {u"-g"_s, u"12"_s, u"-keyint_min"_s, u"12"_s, u"-sc_threshold"_s, u"0"_s,
                                     u"-bf"_s, u"2"_s}));
    EXPECT_EQ(groups.maxKeyframeInterval, 12);
    EXPECT_EQ(groups.keyframeInterval, 11) << "eight of 12 and one of 4 in 100 frames";
    EXPECT_EQ(groups.hasBFrames, true);
    EXPECT_TRUE(groups.bitrateMode == u"CBR"_s || groups.bitrateMode == u"VBR"_s);

    const Preflight::VideoInfo forward = video(clip(u"forward.mp4"_s, {u"-bf"_s, u"0"_s}));
    EXPECT_EQ(forward.hasBFrames, false);
}

TEST_F(SampleScanClipTest, ACancelledScanLeavesTheFieldsAbsent)
{
    // The first 50 questions are answered with no and every later one with yes, so the measurement
    // starts normally and is stopped on the way.
    std::atomic<int> asked = 0;
    const Preflight::VideoInfo info = video(clip(u"long.mp4"_s, {}), [&] { return ++asked > 50; });
    EXPECT_GT(asked.load(), 50);
    // A partial tally would give wrong intervals, so absent fields, not zeros, mark the cancelled
    // scan.
    EXPECT_EQ(info.keyframeInterval, std::nullopt);
    EXPECT_EQ(info.maxKeyframeInterval, std::nullopt);
    EXPECT_EQ(info.hasBFrames, std::nullopt);
    EXPECT_EQ(info.bitrateMode, std::nullopt);
    EXPECT_EQ(info.codec, u"H.264"_s) << "the rest is measured";
}

} // namespace
} // namespace tarnwick::VideoPreflight
