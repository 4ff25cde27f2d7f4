#include "media/compressor/ReduceProgress.h"

#include <QString>

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Compressor {
namespace {

using Progress = ReduceProgress<QString>;

TEST(ReduceProgressTest, TheOverallShareCountsFinishedFilesAndThoseUnderWay)
{
    Progress progress = Progress::forRun(4);
    progress.begin(u"a"_s);
    progress.begin(u"b"_s);
    progress.finish(u"a"_s);
    progress.update(u"b"_s, 0.5);
    EXPECT_DOUBLE_EQ(progress.overall, 0.375);

    // A file's share never falls, and neither does the bar.
    progress.update(u"b"_s, 0.3);
    EXPECT_DOUBLE_EQ(progress.files.value(u"b"_s), 0.5);
    EXPECT_DOUBLE_EQ(progress.overall, 0.375);
    // A file not begun is left alone.
    progress.update(u"c"_s, 0.9);
    EXPECT_FALSE(progress.files.contains(u"c"_s));
    EXPECT_DOUBLE_EQ(progress.overall, 0.375);
    // Beginning again keeps what a file has done.
    progress.begin(u"b"_s);
    EXPECT_DOUBLE_EQ(progress.files.value(u"b"_s), 0.5);
}

TEST(ReduceProgressTest, SharesThatAreNoNumberOrOutOfRangeAreTamed)
{
    Progress progress = Progress::forRun(2);
    progress.begin(u"a"_s);
    progress.update(u"a"_s, std::numeric_limits<double>::quiet_NaN());
    EXPECT_DOUBLE_EQ(progress.files.value(u"a"_s), 0);
    progress.update(u"a"_s, std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(progress.files.value(u"a"_s), 0);
    progress.update(u"a"_s, 7);
    EXPECT_DOUBLE_EQ(progress.files.value(u"a"_s), 1);
    EXPECT_DOUBLE_EQ(progress.overall, 0.5);

    // Shares handed in directly are clamped and negative ones add nothing.
    EXPECT_DOUBLE_EQ(Progress::overallFraction(1, {{u"x"_s, 3.0}, {u"y"_s, -2.0}}, 4), 0.5);
    EXPECT_DOUBLE_EQ(Progress::overallFraction(3, {}, 0), 0);
    EXPECT_DOUBLE_EQ(Progress::overallFraction(9, {}, 4), 1);
}

TEST(ReduceProgressTest, FinishingTwiceCountsTwiceButNeverPassesOne)
{
    Progress progress = Progress::forRun(1);
    progress.begin(u"a"_s);
    progress.finish(u"a"_s);
    progress.finish(u"a"_s);
    EXPECT_EQ(progress.finished, 2);
    EXPECT_DOUBLE_EQ(progress.overall, 1);

    // A run of no files still divides by one.
    EXPECT_EQ(Progress::forRun(0).total, 1);
}

TEST(ReduceProgressTest, StageFractionsFoldThePassesIntoOneFile)
{
    struct Case {
        double fraction;
        int stage;
        double expected;
    };
    const Case cases[] = {
        {1.0, 0, 0.7}, {0.5, 1, 0.8}, {0.5, 7, 0.95}, {2.0, -1, 0.7}, {0.0, 2, 0.9}, {-1.0, 1, 0.7},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(stageFraction(c.fraction, c.stage), c.expected) << c.fraction << " at " << c.stage;
}

} // namespace
} // namespace tarnwick::Compressor
