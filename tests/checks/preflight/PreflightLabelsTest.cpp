/*
 * Pins the texts that measured numbers are turned into: aspect ratios, standard sizes, timecodes,
 * lists of time runs, levels and printed lengths, and the conversion of reals to whole numbers.
 * Nearly all of it is tables of input and expected text, with the edge cases in the same table as
 * the plain ones. Seconds become frames, frames become timecodes and pairs of timecodes become run
 * lists, so a change in rounding shows up in several tests at once.
 */
#include "checks/preflight/PreflightLabels.h"
#include "checks/preflight/PreflightNumbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick::Preflight {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

TEST(PreflightLabelsTest, AspectLabelsNameTheFirstCommonRatioWithinAHundredth)
{
    // 1920x817 is 2.3501 and takes 2.35:1, while 2520x1080 is 2.3333, more than a hundredth away
    // from 2.35, and takes 21:9. 720x1000 is near no common ratio, so the quotient itself is
    // printed. A zero or negative side gives a dash.
    const struct {
        qint64 width;
        qint64 height;
        QString label;
    } table[] = {
        {1920, 1080, u"16:9"_s}, {1080, 1920, u"9:16"_s},  {0, 1080, u"\u2014"_s},    {1920, -1, u"\u2014"_s},
        {1998, 1080, u"1.85:1"_s}, {2048, 858, u"2.39:1"_s}, {1000, 1000, u"1:1"_s},   {1920, 817, u"2.35:1"_s},
        {1440, 1080, u"4:3"_s},  {1080, 1350, u"4:5"_s},   {2520, 1080, u"21:9"_s},  {3000, 2000, u"3:2"_s},
        {1280, 1024, u"5:4"_s},  {720, 1000, u"0.72:1"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(aspectLabel(row.width, row.height), row.label) << row.width << "x" << row.height;
}

TEST(PreflightLabelsTest, ResolutionClassesNameExactStandardSizesEitherWayRound)
{
    // There is no tolerance here, unlike the aspect labels: 1920x1088 is only eight lines off Full
    // HD and still gets no name.
    const struct {
        qint64 width;
        qint64 height;
        std::optional<QString> name;
    } table[] = {
        {1080, 1920, u"Full HD 1080"_s}, {2160, 3840, u"UHD 4K"_s}, {1920, 1088, std::nullopt},
        {720, 576, u"SD PAL"_s},         {480, 720, u"SD NTSC"_s},  {1280, 720, u"HD 720"_s},
        {1080, 1080, u"Square 1080"_s},  {4096, 2160, u"DCI 4K"_s}, {7680, 4320, u"8K"_s},
        {0, 0, std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(resolutionClass(row.width, row.height), row.name) << row.width << "x" << row.height;
}

TEST(PreflightLabelsTest, FrameCountsAreWrittenAsTimecodesWithDropFrameAtThirtyAndSixty)
{
    // Drop-frame skips numbers, not pictures: two a minute at 29.97 and four at 59.94, except in
    // every tenth minute. Ten minutes therefore hold 18000 - 9 * 2 = 17982 frames. At 24 the flag
    // changes only the separator, as at 25. A rate that is zero, negative or not finite counts as
    // 25, so frame 250 is ten seconds. Counts too large to write give dashes.
    const struct {
        qint64 frame;
        bool dropFrame;
        double fps;
        QString text;
    } table[] = {
        {90000, false, 25, u"01:00:00:00"_s},
        {1799, true, 29.97, u"00:00:59;29"_s},
        {1800, true, 29.97, u"00:01:00;02"_s},
        {17982, true, 29.97, u"00:10:00;00"_s},
        {3600, true, 59.94, u"00:01:00;04"_s},
        {100, true, 24, u"00:00:04;04"_s},
        {1800, false, 29.97, u"00:01:00:00"_s},
        {1000, true, 25, u"00:00:40;00"_s},  // drop-frame at 25 only changes the separator
        {2160000, false, 25, u"24:00:00:00"_s},
        {250, false, 0, u"00:00:10:00"_s},
        {250, false, -5, u"00:00:10:00"_s},
        {250, false, kNaN, u"00:00:10:00"_s},
        {250, false, kInfinity, u"00:00:10:00"_s},
        {7, false, 0.3, u"00:00:07:00"_s},  // a rate rounding to 0 counts one frame a second
        {10, false, 1e300, u"--:--:--:--"_s},
        {std::numeric_limits<qint64>::max(), true, 30, u"--:--:--:--"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(timecodeOfFrame(row.frame, row.dropFrame, row.fps), row.text) << row.frame << " at " << row.fps;
}

TEST(PreflightLabelsTest, TimesCountTheFrameTheyFallInOrTheBoundaryTheyAlmostReach)
{
    // A time within a small margin of the next frame counts as that frame, any other is rounded
    // down: 2.519 * 25 = 62.975 stays at frame 62, which is 2 seconds and 12 frames. An unusable
    // rate falls back to 25, but an unusable time gives dashes.
    const struct {
        double seconds;
        double fps;
        QString text;
    } table[] = {
        {0.29, 100, u"00:00:00:29"_s},  // 28.999999999999996 frames
        {2.5, 25, u"00:00:02:12"_s},
        {2.519, 25, u"00:00:02:12"_s},
        {2.5396, 25, u"00:00:02:13"_s},  // 63.49 frames: rounded down
        {3600, kNaN, u"01:00:00:00"_s},
        {kNaN, 25, u"--:--:--:--"_s},
        {kInfinity, 25, u"--:--:--:--"_s},
        {1e300, 25, u"--:--:--:--"_s},
    };
    for (const auto& row : table)
        EXPECT_EQ(timecodeOfSeconds(row.seconds, false, row.fps), row.text) << row.seconds;
}

TEST(PreflightLabelsTest, RunListsShowUpToTheLimitAndCountTheRest)
{
    const QList<Preflight::Run> six{{1.0, 2.5}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
    const QString four = u"00:00:01:00\u201300:00:02:12, 00:00:03:00\u201300:00:04:00, "
                         u"00:00:05:00\u201300:00:06:00, 00:00:07:00\u201300:00:08:00"_s;
    EXPECT_EQ(runList(six, false, 4, 25), four + u" +2 more"_s);
    EXPECT_EQ(runList(six.mid(0, 4), false, 4, 25), four);
    EXPECT_EQ(runList(six.mid(0, 5), false, 4, 25), four + u" +1 more"_s);
    EXPECT_EQ(runList({}, false, 4, 25), QString());
    // The seconds are built from frames 1800 and 1830, so the division must not lose a frame on
    // the way back. Both lie past the first minute and are numbered two higher.
    EXPECT_EQ(runList({{1800 / 29.97, 1830 / 29.97}}, true, 4, 29.97), u"00:01:00;02\u201300:01:01;02"_s);
    // A start that is not a number spoils only its own half of the run.
    EXPECT_EQ(runList({{kNaN, 1}}, false, 4, 25), u"--:--:--:--\u201300:00:01:00"_s);
}

TEST(PreflightLabelsTest, LevelsAndPrintedLengthsUseAPointWhateverTheLocale)
{
    // A locale writing decimal commas, set for the C library as well.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German));
    // Gives null when the system lacks this locale, and the C library then keeps its setting. The
    // Qt default is German either way.
    const char* previous = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The texts are made while this table is filled, so it has to stand between setting the German
    // locale and restoring the old one. 283 pixels at 72 dpi are 283 / 72 * 25.4 = 99.84 mm and
    // keep one decimal, while 2835 pixels are 1000.1 mm and lose it.
    const struct {
        QString text;
        QString expected;
    } table[] = {
        {levelText(-kInfinity, u"dBFS"_s), u"\u2212\u221E"_s},
        {levelText(kNaN, u"dBTP"_s), u"\u2212\u221E"_s},
        {levelText(-23.04, u"dBFS"_s), u"-23.0 dBFS"_s},
        {levelText(-1.04, u"dBTP"_s), u"-1.0 dBTP"_s},
        {millimetres(2835, 72), u"1000 mm"_s},
        {millimetres(283, 72), u"99.8 mm"_s},
        {millimetres(3000, 300), u"254 mm"_s},
        {millimetres(600, 300), u"50.8 mm"_s},
        {millimetres(600, 0), u"\u2014"_s},
    };
    QLocale::setDefault(before);
    if (previous)
        std::setlocale(LC_NUMERIC, "C");
    for (const auto& row : table)
        EXPECT_EQ(row.text, row.expected);
}

TEST(PreflightNumbersTest, OnlyFiniteRealsWithinSixtyFourBitsBecomeWholeNumbers)
{
    // Fractions are cut towards zero, so -2.5 gives -2. The range is lopsided: -2^63 fits and 2^63
    // does not, and converting a real outside it would be undefined behaviour in C++.
    const struct {
        double value;
        std::optional<qint64> whole;
    } table[] = {
        {4000.9, 4000},
        {-2.5, -2},
        {0, 0},
        {9223372036854775808.0, std::nullopt},  // 2^63
        {-9.2233720368547758e18, std::numeric_limits<qint64>::min()},
        {std::nextafter(9223372036854775808.0, 0.0), qint64(9223372036854774784)},  // the largest below 2^63
        {1e300, std::nullopt},
        {-1e300, std::nullopt},
        {kNaN, std::nullopt},
        {kInfinity, std::nullopt},
        {-kInfinity, std::nullopt},
    };
    for (const auto& row : table)
        EXPECT_EQ(wholeNumber(row.value), row.whole) << row.value;
}

} // namespace
} // namespace tarnwick::Preflight
