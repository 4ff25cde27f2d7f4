/*
 * Checks the wording of picture, video and document facts, with values given directly and no files
 * read. The cases lie mostly at the edges: missing or zero sizes, durations that round up into the
 * next minute or hour, numbers too large to word, and page sizes just inside and outside a paper's
 * tolerance. A long dash stands for an unknown value, except in a page's detail line, which is
 * then empty.
 */
#include "media/info/DocInfo.h"
#include "media/info/ImageInfo.h"
#include "media/info/VideoInfo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tarnwick {
namespace {

TEST(MediaInfoTextsTest, PicturesReadTheirSizeAndColourParts)
{
    ImageInfo info{4000, 3000, 300, "RGB", std::nullopt, 8, true};
    EXPECT_EQ(info.dimensionsText(), "4000 × 3000");
    EXPECT_EQ(info.colorText(), "RGB · 8 bit · alpha");
    info.colorModel = "—";
    info.bitDepth.reset();
    info.hasAlpha = false;
    EXPECT_EQ(info.colorText(), "—") << "no colour model leads with the dash";
    // One side of zero is enough to make the whole size unknown, though the height is still 3000.
    info.pixelWidth = 0;
    EXPECT_EQ(info.dimensionsText(), "—");
}

TEST(MediaInfoTextsTest, FrameRatesAndDurationsAreWordedByTheirTable)
{
    // Rates are rounded to two decimals and lose needless zeros: 23.976 becomes 23.98, while 25
    // stays whole. Zero and negative rates count as unknown.
    const struct {
        double fps;
        const char* text;
    } rates[] = {{25, "25 fps"}, {29.97, "29.97 fps"}, {23.976, "23.98 fps"}, {0, "—"}, {-3, "—"}};
    for (const auto& rate : rates)
        EXPECT_EQ(VideoInfo::fpsText(rate.fps), rate.text) << rate.fps;

    // Rounding to tenths must come before the split into minutes and hours: 59.96 rounds to 60.0
    // and reads 1:00.0, not 0:60.0, and 3599.96 likewise gains an hour. A positive 0.04 rounds to
    // zero yet is still a known duration, so it gets no dash.
    const struct {
        double seconds;
        const char* text;
    } durations[] = {{59.96, "1:00.0"},
                     {3723.4, "1:02:03.4"},
                     {0, "—"},
                     {0.04, "0:00.0"},
                     {3599.94, "59:59.9"},
                     {3599.96, "1:00:00.0"},
                     {std::numeric_limits<double>::infinity(), "—"},
                     {std::nan(""), "—"},
                     {1e300, "—"}};
    for (const auto& duration : durations)
        EXPECT_EQ(VideoInfo::durationText(duration.seconds), duration.text) << duration.seconds;

    EXPECT_EQ(VideoInfo::dimensionsText(1920, 1080), "1920 × 1080");
    EXPECT_EQ(VideoInfo::dimensionsText(0, 1080), "—");
}

TEST(MediaInfoTextsTest, PagesAreNamedAsPapersOrMeasuredInMillimetres)
{
    // Points become millimetres by 25.4 / 72: 1000 gives 352.8, shown as 353, and 500 gives 176.
    // The detail ends in an aspect name where one fits, as 1920 × 1080 does with 16:9, and
    // otherwise in the size in points.
    const struct {
        double width;
        double height;
        const char* size;
        const char* detailEnd;
    } pages[] = {
        {595, 842, "A4", "595 × 842 pt"},
        {842, 595, "A4 ↔", "842 × 595 pt"},
        {612, 792, "Letter", "612 × 792 pt"},
        {1000, 500, "353 × 176 mm", "1000 × 500 pt"},
        {1920, 1080, "677 × 381 mm", "16:9"},
        {960, 720, "339 × 254 mm", "4:3"},
    };
    for (const auto& page : pages) {
        const DocInfo info{3, page.width, page.height};
        EXPECT_EQ(info.sizeText(), page.size) << page.width << " × " << page.height;
        EXPECT_TRUE(info.sizeDetail().endsWith(page.detailEnd)) << info.sizeDetail().toStdString();
    }
    // Inches are points over 72, so 595 gives 8.26 and 842 gives 11.69.
    EXPECT_EQ((DocInfo{3, 595, 842}).sizeDetail(), "210 × 297 mm · 8.26 × 11.69 in · 595 × 842 pt");
    EXPECT_EQ((DocInfo{3, std::nullopt, 842}).sizeText(), "—");
    EXPECT_EQ((DocInfo{3, 0, 842}).sizeDetail(), "");
    EXPECT_FALSE(DocInfo::aspectName(900, 1600)) << "upright pages have no aspect name";
    EXPECT_FALSE(DocInfo::aspectName(0, 10));
    // Both sides here are 1.9 mm off A4's 210 × 297, within the 2 allowed. Below, the height fits
    // exactly but the width is 2.1 off, so one side out of range is enough to lose the name.
    EXPECT_EQ(DocInfo::paperName(211.9, 295.1, 2), "A4") << "within the tolerance";
    EXPECT_FALSE(DocInfo::paperName(212.1, 297, 2));
}

} // namespace
} // namespace tarnwick
