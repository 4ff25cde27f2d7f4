/*
 * Checks the subtitle text made from caption lines and an edit map. Each line's times are carried
 * from the recording to the edited video, lines with nothing left to show are skipped, and the
 * rest are numbered and formatted through the same timestamps the first test pins down.
 */
#include "capture/studio/StudioSrt.h"

#include <gtest/gtest.h>

#include <limits>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;
using StudioRender::srt;
using StudioRender::srtTimestamp;

// With only a duration given, the map keeps the whole recording at normal speed, so a test names
// just the edit it is about.
EditMap keeping(double duration, double trimStart = 0, std::optional<double> trimEnd = std::nullopt,
                QList<TimeSpan> cuts = {}, QList<SpeedSpan> speeds = {})
{
    return EditMap(duration, trimStart, trimEnd, cuts, speeds);
}

TEST(SrtText, TimestampsAreWholeMilliseconds)
{
    // Rounding comes before the split into fields: 59.9996 s becomes 60000 ms and carries into the
    // minute. Negative and NaN times count as zero, and hours grow past two digits.
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00,000"},
        {3661.5, "01:01:01,500"},
        {0.0005, "00:00:00,001"},
        {0.0004, "00:00:00,000"},
        {-3, "00:00:00,000"},
        {59.9996, "00:01:00,000"},
        {360000, "100:00:00,000"},
        {std::numeric_limits<double>::quiet_NaN(), "00:00:00,000"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(srtTimestamp(each.seconds).toStdString(), each.text) << each.seconds;
}

TEST(SrtText, LinesAreTimedOnTheEditedVideo)
{
    // With 5 to 10 cut out, a line from 9 to 13 starts at the seam, 5, and ends at 13 − 5 = 8. At
    // fourfold speed 0.2 s shrinks to 0.05 s, too short to be written.
    const struct {
        const char* what;
        EditMap map;
        QList<CaptionLine> lines;
        const char* srt;
    } cases[] = {
        {"a trim to 5…20", keeping(60, 5, 20), {{10, 12, u"Hello"_s}}, "1\n00:00:05,000 --> 00:00:07,000\nHello\n"},
        {"double speed", keeping(10, 0, std::nullopt, {}, {{0, 10, 2}}), {{4, 6, u"Fast"_s}},
         "1\n00:00:02,000 --> 00:00:03,000\nFast\n"},
        {"the middle in a cut", keeping(30, 0, std::nullopt, {{5, 10}}), {{4, 8, u"Gone"_s}}, ""},
        {"a start in the cut before", keeping(30, 0, std::nullopt, {{5, 10}}), {{9, 13, u"Joins"_s}},
         "1\n00:00:05,000 --> 00:00:08,000\nJoins\n"},
        {"an end in the cut after", keeping(30, 0, std::nullopt, {{5, 10}}), {{3, 6, u"Ends"_s}},
         "1\n00:00:03,000 --> 00:00:05,000\nEnds\n"},
        {"nothing kept", keeping(30, 40), {{1, 2, u"None"_s}}, ""},
        {"too short once sped up", keeping(10, 0, std::nullopt, {}, {{0, 10, 4}}), {{1, 1.2, u"Blink"_s}}, ""},
        {"the text as stored", keeping(10), {{1, 2, u"two\nlines "_s}}, "1\n00:00:01,000 --> 00:00:02,000\ntwo\nlines \n"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(srt(each.lines, each.map).toUtf8().toStdString(), each.srt) << each.what;
}

TEST(SrtText, SkippedLinesTakeNoNumberAndOverlapsStay)
{
    // The line without text and the one at 40, past the 30 s kept, use up no number, so the last
    // is 3. Lines at 1 to 3 and 2 to 4 overlap and keep their times.
    const QList<CaptionLine> lines{
        {1, 3, u"First"_s},
        {2, 4, QString()},
        {2, 4, u"Över"_s},
        {40, 41, u"Trimmed"_s},
        {5, 6, u"Last"_s},
    };
    const QString expected = u"1\n00:00:01,000 --> 00:00:03,000\nFirst\n"
                             u"\n"
                             u"2\n00:00:02,000 --> 00:00:04,000\nÖver\n"
                             u"\n"
                             u"3\n00:00:05,000 --> 00:00:06,000\nLast\n"_s;
    EXPECT_EQ(srt(lines, keeping(30)).toUtf8(), expected.toUtf8());
    EXPECT_TRUE(srt({}, keeping(30)).isEmpty());
}

} // namespace
} // namespace tarnwick
