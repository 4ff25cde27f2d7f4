/*
 * Checks the EPS files that epsData() writes from pixel words, a title and a resolution. The text
 * header is split into lines and compared literally, while the raster is checked by its bytes and
 * by reading the file back through EPSImage::read(), so writer and reader have to agree. The
 * trailer and the number format used for sizes have tests of their own.
 */
#include "media/formats/EPSPreview.h"

#include "media/formats/EPSImage.h"

#include <QList>

#include <gtest/gtest.h>

#include <variant>

namespace tarnwick::EPSPreview {
namespace {

std::vector<std::uint32_t> solid(int width, int height, std::uint32_t word)
{
    return std::vector<std::uint32_t>(size_t(width) * size_t(height), word);
}

// The header's lines, up to the line that starts the raster.
QList<QByteArray> headerLines(const QByteArray& file)
{
    // The quoted token in the %ImageData line is followed by a quote, not a line feed, so this
    // finds only the line before the pixels.
    return file.left(file.indexOf("\nbeginimage\n")).split('\n');
}

// A side in points is pixels × 72 / dpi: 101 pixels at 300 dpi are 24.24. The plain box holds
// whole numbers and rounds up to 25 so that it covers the page; the exact box and the scale keep
// 24.240. A resolution of zero or less counts as 72.
TEST(EPSPreviewTest, PageSizesFollowTheResolution)
{
    const struct {
        int width;
        int height;
        double dpi;
        const char* box;
        const char* hiResBox;
        const char* scale;
    } table[] = {
        {100, 50, 72, "%%BoundingBox: 0 0 100 50", "%%HiResBoundingBox: 0 0 100 50", "100 50 scale"},
        {101, 50, 300, "%%BoundingBox: 0 0 25 12", "%%HiResBoundingBox: 0 0 24.240 12", "24.240 12 scale"},
        {100, 50, 0, "%%BoundingBox: 0 0 100 50", "%%HiResBoundingBox: 0 0 100 50", "100 50 scale"},
        {100, 50, -300, "%%BoundingBox: 0 0 100 50", "%%HiResBoundingBox: 0 0 100 50", "100 50 scale"},
    };
    for (const auto& row : table) {
        const QList<QByteArray> lines =
            headerLines(epsData(row.width, row.height, solid(row.width, row.height, 0xFF000000), "t", row.dpi));
        EXPECT_TRUE(lines.contains(row.box)) << row.box;
        EXPECT_TRUE(lines.contains(row.hiResBox)) << row.hiResBox;
        EXPECT_TRUE(lines.contains(row.scale)) << row.scale;
    }
    const QList<QByteArray> lines = headerLines(epsData(101, 50, solid(101, 50, 0), "t", 300));
    EXPECT_EQ(lines.first(), "%!PS-Adobe-3.0 EPSF-3.0");
    EXPECT_TRUE(lines.contains("%ImageData: 101 50 8 3 0 1 1 \"beginimage\""));
    // The matrix turns the picture over, because PostScript counts upwards and the rows are stored
    // from the top: y = 1 maps to 50 - 50 = row 0.
    EXPECT_TRUE(lines.contains("/Decode [0 1 0 1 0 1] /ImageMatrix [101 0 0 -50 0 50]"));
}

// Line breaks have to go, or the rest of the title would start a header line of its own. An e
// followed by a combining accent disappears as one letter; dropping only the accent would leave
// "Cafe". The dash vanishes between its two spaces, and both of them stay.
TEST(EPSPreviewTest, TheTitleKeepsOnlyPlainASCIIOnOneLine)
{
    const struct {
        QString title;
        const char* line;
    } table[] = {
        {QStringLiteral("Logo – final\r\ndraft.eps"), "%%Title: Logo  finaldraft.eps"},
        {QString(), "%%Title: "},
        {QStringLiteral("Cafe\u0301 (100%)\n"), "%%Title: Caf (100%)"},
    };
    for (const auto& row : table)
        EXPECT_EQ(headerLines(epsData(1, 1, solid(1, 1, 0), row.title, 72)).at(2), row.line) << row.line;
}

TEST(EPSPreviewTest, TheRasterIsRGBWithoutAlphaAndReadsBack)
{
    const std::vector<std::uint32_t> pixels{0x00FF0000, 0x8000FF00, 0xFF0000FF, 0x12345678, 0xFFFFFFFF, 0x00000000};
    const QByteArray file = epsData(3, 2, pixels, "round trip", 150);
    // The marker is 12 bytes long with its two line feeds, and the first pixel follows at once.
    const qsizetype start = file.indexOf("\nbeginimage\n") + 12;
    EXPECT_EQ(file.mid(start, 3), QByteArray("\xFF\x00\x00", 3)) << "a transparent red pixel is written red";

    const EPSImage::Picture picture = EPSImage::read(file);
    ASSERT_TRUE(std::holds_alternative<EPSImage::Bitmap>(picture));
    const auto& bitmap = std::get<EPSImage::Bitmap>(picture);
    EXPECT_EQ(bitmap.width, 3);
    EXPECT_EQ(bitmap.height, 2);
    ASSERT_EQ(bitmap.pixels.size(), pixels.size());
    // The alpha byte is lost on the way and comes back as opaque, with the colours unchanged:
    // 0x12345678 returns as 0xFF345678.
    for (size_t index = 0; index < pixels.size(); ++index)
        EXPECT_EQ(bitmap.pixels[index], pixels[index] | 0xFF000000) << index;
}

TEST(EPSPreviewTest, AOnePixelFileIsItsHeaderThreeBytesAndTheTrailer)
{
    const QByteArray file = epsData(1, 1, solid(1, 1, 0xFF102030), "x", 72);
    const qsizetype header = file.indexOf("\nbeginimage\n") + 12;
    // The trailer below is 35 bytes, counting the line feed that separates it from the pixels.
    EXPECT_EQ(file.size(), header + 3 + 35);
    EXPECT_TRUE(file.endsWith("\ngrestore\nshowpage\n%%Trailer\n%%EOF\n"));
    // The whole file can be searched because the pixel bytes 10, 20 and 30 hold no carriage return
    // either.
    EXPECT_FALSE(file.contains('\r'));
}

// The last value shows that a number close to zero is still written with three decimals, neither
// as a bare 0 nor with an exponent, so it cannot be mistaken for a whole one.
TEST(EPSPreviewTest, PointTextsAreWholeOrThreeDecimals)
{
    EXPECT_EQ(pointText(72), "72");
    EXPECT_EQ(pointText(24.24), "24.240");
    EXPECT_EQ(pointText(0.0005), "0.001");
    EXPECT_EQ(pointText(1e-9), "0.000");
}

} // namespace
} // namespace tarnwick::EPSPreview
