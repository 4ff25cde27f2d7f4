#include "checks/safezone/SafeZoneSampleTimes.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::SafeZoneScan;

namespace {

void expectTimes(const QList<double>& times, const QList<double>& expected)
{
    ASSERT_EQ(times.size(), expected.size());
    for (qsizetype i = 0; i < times.size(); ++i)
        EXPECT_NEAR(times[i], expected[i], 1e-9) << "at " << i;
}

QList<double> evenly(double first, double step, int count)
{
    QList<double> times;
    for (int i = 0; i < count; ++i)
        times.append(first + i * step);
    return times;
}

} // namespace

TEST(SafeZoneSampleTimesTest, EvenMomentsAreTheMiddlesOfOnePartPerStartedSecondAtMost)
{
    expectTimes(sampleTimes({}, 40, 40, 0), {0});
    expectTimes(sampleTimes({}, 40, 40, -3), {0});
    expectTimes(sampleTimes({}, 40, 40, 0.5), {0.25});
    expectTimes(sampleTimes({}, 40, 40, 10), evenly(0.5, 1, 10));
    expectTimes(sampleTimes({}, 40, 40, 60), evenly(0.75, 1.5, 40));
    expectTimes(sampleTimes({}, 16, 16, 60), evenly(1.875, 3.75, 16));
    // A count below 2 samples the middle only.
    expectTimes(sampleTimes({}, 0, 0, 10), {5});
}

TEST(SafeZoneSampleTimesTest, CutsNearTheEndsAreIgnoredAndOthersAddAMomentJustAfter)
{
    expectTimes(sampleTimes({0.03, 9.96}, 40, 40, 10), evenly(0.5, 1, 10));
    // 4.3 s after the cut at 4.1 s; the even 4.5 s lies only 0.2 s after it.
    expectTimes(sampleTimes({4.1}, 40, 40, 10), {0.5, 1.5, 2.5, 3.5, 4.3, 5.5, 6.5, 7.5, 8.5, 9.5});
    // 9.9 s + 0.2 s lies past the end: 9.98 s.
    expectTimes(sampleTimes({9.9}, 40, 40, 10), {0.5, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 9.98});
    // With no cut samples allowed, cuts add nothing.
    expectTimes(sampleTimes({4.1}, 40, 0, 10), evenly(0.5, 1, 10));
}

TEST(SafeZoneSampleTimesTest, ManyCutsAreThinnedEvenlyAndNoTwoMomentsLieWithin0_3Seconds)
{
    // 100 cuts 0.7 s apart on a 100 s video: 40 are kept, at positions
    // ⌊k × 2.5⌋.
    QList<double> cuts;
    for (int i = 0; i < 100; ++i)
        cuts.append(1.0 + i * 0.7);
    QList<double> expected = evenly(1.25, 2.5, 40);
    for (int k = 0; k < 40; ++k)
        expected.append(cuts[k * 100 / 40] + 0.2);
    std::sort(expected.begin(), expected.end());
    QList<double> spaced;
    for (double time : expected) {
        if (spaced.isEmpty() || time - spaced.last() >= 0.3)
            spaced.append(time);
    }
    const QList<double> times = sampleTimes(cuts, 40, 40, 100);
    expectTimes(times, spaced);
    EXPECT_TRUE(times.contains(cuts[2] + 0.2));
    EXPECT_TRUE(times.contains(cuts[5] + 0.2));
    EXPECT_FALSE(times.contains(cuts[3] + 0.2));

    // Two moments 0.25 s apart (the cut's 2.25 s and the even 2.5 s): the
    // earlier stays.
    expectTimes(sampleTimes({2.05}, 40, 40, 5), {0.5, 1.5, 2.25, 3.5, 4.5});
}
