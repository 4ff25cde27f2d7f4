/*
 * Checks how two videos are compared by sampling. The first tests call compareSamples with a
 * made-up comparison function, so spacing, joining of passages and refused lengths are checked
 * without any file. The fixture tests then send videos made with ffmpeg through compareVideos and
 * expect the same passages. Both functions report progress as a fraction for each sample plus a
 * closing 1, and return nothing when there is no usable pair.
 */
#include "search/visual/VisualDiffVideos.h"

#include "platform/files/NativePath.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick::VisualDiff {
namespace {

using namespace Qt::StringLiterals;
using testing::DoubleNear;
using testing::ElementsAreArray;

// The sampling over two durations with the samples at `changed` seconds
// differing; `times` gathers the progress fractions × the shorter length.
std::optional<VideoDiff> sampled(double duration, double otherDuration, const QList<double>& changed,
                                 QList<double>* times = nullptr, int* comparisons = nullptr)
{
    // Samples cover only the length both videos have, so progress is a share of the shorter one.
    const double shorter = std::min(duration, otherDuration);
    return compareSamples(
        duration, otherDuration,
        [&](double seconds) -> std::optional<double> {
            if (comparisons)
                ++*comparisons;
            // The exact comparison of doubles works because the tests name whole seconds and the
            // samples fall on whole seconds.
            return changed.contains(seconds) ? 1.0 : 0.0;
        },
        [&](double fraction) {
            if (times)
                times->append(std::round(fraction * shorter * 1000) / 1000);
        });
}

TEST(VisualDiffSamplesTest, SamplesAreEvenlySpacedAndLengthsApartAddTheLongerTail)
{
    QList<double> times;
    // The lengths are 0.4 seconds apart, too little for a tail. Both are still returned as given.
    const std::optional<VideoDiff> ten = sampled(10, 10.4, {}, &times);
    ASSERT_TRUE(ten);
    EXPECT_EQ(*ten, (VideoDiff{{}, 10, 10.4}));
    EXPECT_EQ(times, (QList<double>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));  // the last is the closing 1

    times.clear();
    // Here the first video is the longer one: the tail is the same whichever side it comes from.
    // Samples at 0, 2, … 598 make 300 calls, and the closing 1 is the last of 301.
    const std::optional<VideoDiff> long_ = sampled(700, 600, {}, &times);
    ASSERT_TRUE(long_);
    EXPECT_EQ(long_->ranges, (QList<TimeRange>{{600, 700}}));
    ASSERT_EQ(times.size(), 301);
    EXPECT_EQ(times[1], 2);
    EXPECT_EQ(times[299], 598);
    // The step does not go below one second, however short the video; 900 seconds give 3, as 600
    // give 2.
    EXPECT_EQ(sampleStep(0.5), 1);
    EXPECT_EQ(sampleStep(900), 3);
}

TEST(VisualDiffSamplesTest, ChangedSamplesWithinOneAndAHalfStepsJoinOnePassage)
{
    // A changed sample stands for the whole step after it, so 9 alone becomes {9, 10}. The
    // distance to the next changed sample is measured from that end: from 5 to 6 is one step and
    // joins, from 5 to 7 is two and does not.
    const struct {
        QList<double> changed;
        QList<TimeRange> ranges;
    } table[] = {
        {{4, 6}, {{4, 7}}},
        {{4, 7}, {{4, 5}, {7, 8}}},
        {{0, 1, 2}, {{0, 3}}},
        {{9}, {{9, 10}}},
    };
    for (const auto& row : table) {
        const std::optional<VideoDiff> diff = sampled(10, 10, row.changed);
        ASSERT_TRUE(diff);
        EXPECT_EQ(diff->ranges, row.ranges) << row.changed.size() << " changed from " << row.changed.first();
    }
}

TEST(VisualDiffSamplesTest, SamplesWithoutFramesAreSkipped)
{
    const std::optional<VideoDiff> diff = compareSamples(
        5, 5,
        [](double seconds) -> std::optional<double> {
            // The sample at 2 has no frame to compare. It counts neither as changed nor as a
            // reason to split the passage around it.
            return seconds == 2 ? std::nullopt : std::optional<double>(seconds == 1 || seconds == 3 ? 0.5 : 0.02);
        },
        [](double) {});
    ASSERT_TRUE(diff);
    // 1 and 3 are 1 step after the end at 2: one passage; 0.02 is no change.
    EXPECT_EQ(diff->ranges, (QList<TimeRange>{{1, 4}}));
}

TEST(VisualDiffSamplesTest, LengthsThatAreNoPositiveFiniteNumberGiveNothingWithoutCalls)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double infinite = std::numeric_limits<double>::infinity();
    // Each side is tried with bad values, since a single one must be enough to stop. The counters
    // show that neither callback was called before the lengths were refused.
    const double table[][2] = {{nan, 10}, {10, nan}, {nan, nan}, {infinite, 10}, {10, -infinite}, {0, 10}, {-1, 10}};
    for (const auto& lengths : table) {
        QList<double> times;
        int comparisons = 0;
        EXPECT_FALSE(sampled(lengths[0], lengths[1], {4}, &times, &comparisons)) << lengths[0] << " " << lengths[1];
        EXPECT_TRUE(times.isEmpty());
        EXPECT_EQ(comparisons, 0);
    }
}

class VisualDiffVideosTest : public test::TempFolderTest {
protected:
    // Grey at `rate` frames a second, red in the whole seconds `red` holds.
    QUrl video(const QString& name, double seconds, int rate, const QList<int>& red = {})
    {
        QString filter = u"null"_s;
        // Without red seconds the filter passes the frames through unchanged; otherwise the terms
        // are added, so the box is on in each of the named seconds.
        if (!red.isEmpty()) {
            QStringList seconds_;
            for (int second : red)
                seconds_ << u"eq(floor(t),%1)"_s.arg(second);
            filter = u"drawbox=x=0:y=0:w=32:h=18:color=red:t=fill:enable='%1'"_s.arg(seconds_.join(u'+'));
        }
        const QString path = temp / name;
        EXPECT_TRUE(test::makeWithFfmpeg(
            path, {"-f", "lavfi", "-i", u"color=c=gray:s=32x18:r=%1:d=%2"_s.arg(rate).arg(seconds), "-vf", filter,
                   "-c:v", "libx264", "-g", "10", "-pix_fmt", "yuv420p"}));
        return fileURL(path);
    }

    // Collects the progress fractions where a test asks for them; compareVideos gets a callable
    // either way.
    static std::optional<VideoDiff> compared(const QUrl& first, const QUrl& second, QList<double>* fractions = nullptr)
    {
        return compareVideos(first, second, [&](double fraction) {
            if (fractions)
                fractions->append(fraction);
        });
    }
};

TEST_F(VisualDiffVideosTest, ChangedFramesOfRealVideosBecomePassages)
{
    const QUrl grey = video(u"grey.mp4"_s, 10, 5);
    const struct {
        QList<int> red;
        QList<TimeRange> ranges;
    } table[] = {
        {{}, {}},
        {{4, 6}, {{4, 7}}},
        {{4, 7}, {{4, 5}, {7, 8}}},
    };
    for (const auto& row : table) {
        QList<double> fractions;
        const std::optional<VideoDiff> diff =
            compared(grey, video(u"red-%1.mp4"_s.arg(row.red.size() ? row.red.last() : 0), 10.4, 5, row.red),
                     &fractions);
        ASSERT_TRUE(diff);
        EXPECT_EQ(diff->ranges, row.ranges);
        EXPECT_THAT(diff->duration, DoubleNear(10, 0.05));
        EXPECT_THAT(diff->otherDuration, DoubleNear(10.4, 0.05));
        // Ten samples over the shorter 10 seconds and the closing 1.
        EXPECT_EQ(fractions.size(), 11);
        EXPECT_EQ(fractions.last(), 1);
    }
}

TEST_F(VisualDiffVideosTest, LongVideosAreSampledEveryTwoSecondsWithTheTailOfTheLongerOne)
{
    QList<double> fractions;
    const std::optional<VideoDiff> diff =
        compared(video(u"600.mp4"_s, 600, 1, {100}), video(u"700.mp4"_s, 700, 1), &fractions);
    ASSERT_TRUE(diff);
    EXPECT_EQ(diff->ranges, (QList<TimeRange>{{100, 102}, {600, 700}}));
    EXPECT_EQ(fractions.size(), 301);
}

TEST_F(VisualDiffVideosTest, FilesThatAreNoVideosGiveNothing)
{
    const QUrl grey = video(u"grey.mp4"_s, 2, 5);
    const QUrl text = fileURL(temp.file(u"notes.mp4"_s, "no video at all"));
    const QUrl missing = fileURL(temp / u"missing.mp4"_s);
    // The bad file stands on either side, and one does not exist at all. No progress may be
    // reported, so a caller sees nothing begin.
    for (const auto& [first, second] : {std::pair{grey, text}, {text, grey}, {grey, missing}}) {
        QList<double> fractions;
        EXPECT_FALSE(compared(first, second, &fractions));
        EXPECT_TRUE(fractions.isEmpty());
    }
}

} // namespace
} // namespace tarnwick::VisualDiff
