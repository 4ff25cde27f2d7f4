/*
 * Builds small EPS files in memory and checks what read() makes of them: a Bitmap, the bytes of an
 * embedded TIFF, or a ReadError with its kind and message. The files are put together by ps(),
 * rasterHeader() and dos(); the outcome is written down as an Expected, which expectRead()
 * compares row by row. The header parser and the hex and ASCII85 decoders are also called
 * directly, so that short inputs can show their edge cases. The last test declares huge sizes in
 * tiny files and measures how far memory grows.
 */
#include "media/formats/EPSImage.h"

#include "support/PeakMemory.h"

#include <QSize>
#include <QtEndian>

#include <gtest/gtest.h>

#include <variant>

namespace tarnwick::EPSImage {
namespace {

using Kind = ReadError::Kind;

QByteArray ps(const QByteArray& body)
{
    // The line end belongs to the prefix, so the body starts on a line of its own and may open
    // with a comment such as %ImageData.
    return "%!PS-Adobe-3.0 EPSF-3.0\n" + body;
}

QByteArray rasterHeader(const QByteArray& fields)
{
    return "%ImageData: " + fields + "\n";
}

// A DOS EPS: the 30-byte header, then the PostScript section, then the
// TIFF preview; `psLength` and `tiffLength` may lie about the sizes.
QByteArray dos(const QByteArray& section, const QByteArray& tiff, std::optional<quint32> psLength = {},
               std::optional<quint32> tiffLength = {})
{
    QByteArray header(30, '\0');
    header.replace(0, 4, QByteArray("\xC5\xD0\xD3\xC6", 4));
    const auto put = [&](int offset, quint32 value) { qToLittleEndian(value, header.data() + offset); };
    put(4, 30);
    // An explicit 0 is kept as the declared length; only an absent value takes the real size.
    put(8, psLength.value_or(quint32(section.size())));
    // The TIFF sits right behind the section, so its offset comes from the real section size even
    // when psLength lies.
    put(20, quint32(30 + section.size()));
    put(24, tiffLength.value_or(quint32(tiff.size())));
    return header + section + tiff;
}

// A TIFF stand-in: the reader hands its bytes on without looking at them.
const QByteArray kTiff = QByteArray("II*\0", 4) + QByteArray(40, 'T');

// Two RGB pixels, red and a blue-green, as a binary raster.
const QByteArray kTwoPixels("\xFF\x00\x00\x00\x80\xFF", 6);
// Opaque words with alpha in the top byte, then red, green and blue: the bytes 00 80 FF become
// 0xFF0080FF.
const std::vector<std::uint32_t> kTwoPixelWords{0xFFFF0000, 0xFF0080FF};

QByteArray twoByOne(const QByteArray& lineEnd)
{
    // The token stands twice, quoted in the header comment and alone on its line. The pixels start
    // after the second one, so a reader that searched for the bare word would begin too early.
    QByteArray body = "%ImageData: 2 1 8 3 0 1 1 \"beginimage\"" + lineEnd + "%%BeginProlog" + lineEnd
        + "beginimage" + lineEnd + kTwoPixels + lineEnd + "showpage" + lineEnd;
    return ps(body);
}

// A 2 × 1 grey preview: black then white (inverted 8-bit grey).
const QByteArray kPreview = "%%BeginPreview: 2 1 8 1\n%FF00\n%%EndPreview\n";
const std::vector<std::uint32_t> kPreviewWords{0xFF000000, 0xFFFFFFFF};

// One outcome of a read. A row fills in the pixels with their size, or the TIFF bytes, or the
// error with its message. expectRead() looks at the error and the TIFF first and then dereferences
// the pixels, so a row with none of the three must not be written.
struct Expected {
    std::optional<std::vector<std::uint32_t>> pixels{};
    QSize size{};
    std::optional<QByteArray> tiff{};
    std::optional<Kind> error{};
    QString message{};
};

Expected bitmap(QSize size, std::vector<std::uint32_t> pixels)
{
    return {std::move(pixels), size};
}

Expected failure(Kind kind, const QString& message)
{
    return {std::nullopt, {}, std::nullopt, kind, message};
}

// Wraps the bare detail into the full sentence that message() gives, for example "Unsupported EPS
// data: 16-bit data."; detail() gives the phrase alone.
Expected unsupported(const QString& detail)
{
    return failure(Kind::unsupported, "Unsupported EPS data: " + detail + ".");
}

const QString kVector = QStringLiteral("Vector EPS without a preview — open it with a PostScript viewer to see it.");

void expectRead(const char* name, const QByteArray& file, const Expected& expected)
{
    // Names the row in each failure. The ASSERT macros below leave only this function, so a failed
    // row does not stop the rows after it.
    SCOPED_TRACE(name);
    try {
        const Picture picture = read(file);
        ASSERT_FALSE(expected.error.has_value()) << "read a picture";
        if (expected.tiff) {
            ASSERT_TRUE(std::holds_alternative<TIFF>(picture));
            EXPECT_EQ(std::get<TIFF>(picture).bytes, *expected.tiff);
            return;
        }
        ASSERT_TRUE(std::holds_alternative<Bitmap>(picture));
        const Bitmap& result = std::get<Bitmap>(picture);
        EXPECT_EQ(QSize(result.width, result.height), expected.size);
        EXPECT_EQ(result.pixels, *expected.pixels);
    } catch (const ReadError& error) {
        ASSERT_TRUE(expected.error.has_value()) << error.what();
        EXPECT_EQ(error.kind(), *expected.error);
        EXPECT_EQ(error.message(), expected.message);
    }
}

// The rows fix which source wins. A usable raster comes before the TIFF. A header line that is
// malformed, has a zero width or negative pad, or names a token that is not there gives way to the
// preview, and a preview of depth 4 gives way to the TIFF. A well-formed header with an
// unsupported depth, mode, block or encoding is different: it throws at once, even if a good
// preview follows.
TEST(EPSImageTest, FilesGiveTheirRasterPreviewTIFFOrTheRightError)
{
    // The fields are width, height, depth, colour mode, pad, block, encoding and token. Here that
    // is 2 × 1 pixels of 8-bit RGB without padding, stored as raw bytes; encoding 2 is hex and 3
    // is ASCII85.
    const QByteArray raster = rasterHeader("2 1 8 3 0 1 1 \"beginimage\"") + "beginimage\n" + kTwoPixels;
    // One CMYK pixel of four zero bytes. Without a /Decode line that is no ink, so white; with [1
    // 0 ...] the same bytes mean full ink, so black. In the mixed row 00 FF 80 00 gives red 255,
    // green 0 and blue 255 - 128 = 127, which is 0xFFFF007F.
    const QByteArray cmykZero = rasterHeader("1 1 8 4 0 1 2 \"data\"") + "data\n00000000\n";
    // Grey differs between the sources: raster byte 40 becomes 0xFF404040, while in a preview FF
    // is black. A 1-bit preview row is filled up to whole bytes, so width 10 takes two: 80 40 sets
    // the first and the tenth pixel, and the last six bits are ignored. A pad of 1 adds one byte
    // after the three colours of a pixel. A PostScript section that runs past the end makes the
    // file no EPS, but an overlong TIFF only costs the preview.
    const struct {
        const char* name;
        QByteArray file;
        Expected expected;
    } table[] = {
        {"PostScript section past the end of the file", dos(ps(raster), kTiff, 100'000),
         failure(Kind::notEPS, "Not an EPS file.")},
        {"under 30 bytes is no DOS header", QByteArray("\xC5\xD0\xD3\xC6", 4) + QByteArray(20, '\0'),
         failure(Kind::notEPS, "Not an EPS file.")},
        {"no %!PS", "%PDF-1.4\n" + raster, failure(Kind::notEPS, "Not an EPS file.")},
        {"raster before TIFF", dos(ps(raster), kTiff), bitmap({2, 1}, kTwoPixelWords)},
        {"TIFF alone", dos(ps("%%EndComments\n"), kTiff), {std::nullopt, {}, kTiff}},
        {"zero-length TIFF", dos(ps("%%EndComments\n"), kTiff, {}, 0), failure(Kind::vectorWithoutPreview, kVector)},
        {"overlong TIFF", dos(ps("%%EndComments\n"), kTiff, {}, 10'000), failure(Kind::vectorWithoutPreview, kVector)},
        {"2 x 1 raster with LF", twoByOne("\n"), bitmap({2, 1}, kTwoPixelWords)},
        {"2 x 1 raster with CR LF", twoByOne("\r\n"), bitmap({2, 1}, kTwoPixelWords)},
        {"2 x 1 raster with CR", twoByOne("\r"), bitmap({2, 1}, kTwoPixelWords)},
        {"text after the token", ps(rasterHeader("2 1 8 3 0 1 1 \"beginimage\"") + "beginimage % data follows\n"
                                    + kTwoPixels),
         bitmap({2, 1}, kTwoPixelWords)},
        {"pad bytes skipped", ps(rasterHeader("2 1 8 3 1 1 1 \"go\"") + "go\n" + QByteArray("\xFF\x00\x00\x07", 4)
                                 + QByteArray("\x00\x80\xFF\x07", 4)),
         bitmap({2, 1}, kTwoPixelWords)},
        {"grey raster", ps(rasterHeader("2 1 8 1 0 1 2 go") + "go\n40 FF\n"), bitmap({2, 1}, {0xFF404040, 0xFFFFFFFF})},
        {"seven fields fall to the preview", ps(rasterHeader("2 1 8 3 0 1 1") + kPreview + "\n" + kTwoPixels),
         bitmap({2, 1}, kPreviewWords)},
        {"a field no number falls to the preview",
         ps(rasterHeader("2 1 eight 3 0 1 1 go") + kPreview + "go\n" + kTwoPixels), bitmap({2, 1}, kPreviewWords)},
        {"zero width falls to the preview", ps(rasterHeader("0 1 8 3 0 1 1 go") + kPreview + "go\n" + kTwoPixels),
         bitmap({2, 1}, kPreviewWords)},
        {"missing token falls to the preview", ps(rasterHeader("2 1 8 3 0 1 1 absent") + kPreview + kTwoPixels),
         bitmap({2, 1}, kPreviewWords)},
        {"negative pad falls to the preview", ps(rasterHeader("2 1 8 3 -1 1 1 go") + kPreview + "go\n" + kTwoPixels),
         bitmap({2, 1}, kPreviewWords)},
        {"depth 16", ps(rasterHeader("2 1 16 3 0 1 1 go") + "go\n" + kTwoPixels), unsupported("16-bit data")},
        {"mode 2", ps(rasterHeader("2 1 8 2 0 1 1 go") + "go\n" + kTwoPixels), unsupported("colour mode 2")},
        {"block 3", ps(rasterHeader("2 1 8 3 0 3 1 go") + "go\n" + kTwoPixels), unsupported("planar data")},
        {"encoding 5", ps(rasterHeader("2 1 8 3 0 1 5 go") + "go\n" + kTwoPixels), unsupported("encoding 5")},
        {"hex one byte short", ps(rasterHeader("2 1 8 3 0 1 2 go") + "go\nFF0000 0080\n"),
         unsupported("truncated image data")},
        {"the error ends the read", ps(rasterHeader("2 1 16 3 0 1 1 go") + kPreview + "go\n" + kTwoPixels),
         unsupported("16-bit data")},
        {"CMYK zero inverted is white", ps(cmykZero), bitmap({1, 1}, {0xFFFFFFFF})},
        {"CMYK zero with /Decode [1 0 is black", ps("/Decode [1 0 1 0 1 0 1 0]\n" + cmykZero),
         bitmap({1, 1}, {0xFF000000})},
        {"CMYK zero with /Decode[1 0 is black", ps("/Decode[1 0 1 0 1 0 1 0]\n" + cmykZero),
         bitmap({1, 1}, {0xFF000000})},
        {"CMYK mixed", ps(rasterHeader("1 1 8 4 0 1 2 d") + "d\n00FF8000\n"), bitmap({1, 1}, {0xFFFF007F})},
        {"ASCII85 raster", ps(rasterHeader("2 1 8 3 0 1 3 go") + "go\nrr<$!JH#~>\n"),
         bitmap({2, 1}, kTwoPixelWords)},
        {"1-bit preview of width 10",
         ps("%%BeginPreview: 10 2 1 2\n%80 40\n%FF C0\n%%EndPreview\n"),
         bitmap({10, 2}, {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF,
                          0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000,
                          0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000})},
        {"preview of depth 4 falls to the TIFF",
         dos(ps("%%BeginPreview: 2 1 4 1\n%F0\n%%EndPreview\n"), kTiff), {std::nullopt, {}, kTiff}},
        {"preview without its data", ps("%%BeginPreview: 4 4 8 1\n%FF00\n"), failure(Kind::vectorWithoutPreview, kVector)},
        {"vector only", ps("%%BoundingBox: 0 0 10 10\nnewpath 0 0 moveto 10 10 lineto stroke\n"),
         failure(Kind::vectorWithoutPreview, kVector)},
    };
    for (const auto& row : table)
        expectRead(row.name, row.file, row.expected);
}

TEST(EPSImageTest, HeaderLinesParseToTheirFieldsOrNothing)
{
    // Runs of blanks between fields and a leading plus sign are accepted, and quotes let the token
    // hold a space; the quotes themselves are not part of it.
    const std::optional<ImageDataHeader> header = ImageDataHeader::parse("%ImageData:  640 +480 8 3 0 1 2  \"begin image\"");
    ASSERT_TRUE(header.has_value());
    EXPECT_EQ(*header, (ImageDataHeader{640, 480, 8, 3, 0, 1, 2, "begin image"}));
    // A line is refused whole when one field is bad: too few fields, a letter stuck to a number,
    // two signs, or a number too large for its type. The keyword needs exactly one percent sign
    // and its exact case.
    for (const char* line : {"%ImageData: 1 1 8 3 0 1 1", "%ImageData: 1 1 8 3 0 1 1x go", "%ImageData: 1 1 8 3 0 +-1 1 go",
                             "%ImageData: 99999999999999999999 1 8 3 0 1 1 go", "%%ImageData: 1 1 8 3 0 1 1 go",
                             "%imagedata: 1 1 8 3 0 1 1 go"})
        EXPECT_FALSE(ImageDataHeader::parse(line).has_value()) << line;
}

// Both decoders skip what does not belong and stop at their end mark, > or ~. A half hex pair is
// dropped, and a final ASCII85 group of n digits gives n - 1 bytes, so 9jq gives "Ma" and a single
// digit gives nothing. The letter z stands for four zero bytes only at the start of a group.
TEST(EPSImageTest, HexAndASCII85FollowTheirRules)
{
    const struct {
        const char* name;
        QByteArray input;
        bool ascii85;
        // Hex stops exactly at this many bytes. ASCII85 finishes the group it has begun, so a
        // limit of 2 still gives the four bytes of "Man " and only the second group is left out.
        qint64 limit;
        QByteArray expected;
    } table[] = {
        {"hex with a space inside a pair", "4 1 4\n2", false, 10, "AB"},
        {"hex odd digit dropped", "414", false, 10, "A"},
        {"hex stops at >", "41>42", false, 10, "A"},
        {"hex stops at the limit", "414243", false, 2, "AB"},
        {"hex skips other bytes", "%4g1", false, 10, "A"},
        {"ASCII85 z inside a group ignored", "9jqzo^", true, 10, "Man "},
        {"ASCII85 zz at group starts", "zz", true, 10, QByteArray(8, '\0')},
        {"ASCII85 final group of three digits", "9jq", true, 10, "Ma"},
        {"ASCII85 single left-over digit dropped", "9jqo^9", true, 10, "Man "},
        {"ASCII85 stops at ~", "9jqo^~>9jqo^", true, 10, "Man "},
        {"ASCII85 stops once the limit is reached", "9jqo^9jqo^", true, 2, "Man "},
    };
    for (const auto& row : table) {
        const QByteArray decoded = row.ascii85 ? ascii85Bytes(row.input, row.limit) : hexBytes(row.input, row.limit);
        EXPECT_EQ(decoded, row.expected) << row.name;
    }
}

TEST(EPSImageTest, SizesTheFileCannotHoldAreRefusedWithoutMakingThem)
{
    // Each declares a quarter of a billion pixels in a few bytes: a
    // reader that made the pixel buffer first would take gigabytes.
    const QByteArray bombs[] = {
        ps(rasterHeader("16384 16384 8 3 0 1 1 go") + "go\n" + kTwoPixels),
        ps(rasterHeader("16384 16384 8 4 0 1 2 go") + "go\n" + QByteArray(1000, 'F')),
        ps(rasterHeader("16384 16384 8 3 0 1 3 go") + "go\n" + QByteArray(1000, 'z')),
    };
    // Created after the inputs are built, so that their own memory does not count as growth.
    const test::PeakMemory memory;
    for (const QByteArray& bomb : bombs) {
        try {
            read(bomb);
            ADD_FAILURE() << "read a bomb";
        } catch (const ReadError& error) {
            // 16384 × 16384 RGB pixels need 805,306,368 bytes. The 1000 z characters of the third
            // file are the most generous case, as each stands for four bytes, and still give only
            // 4000.
            EXPECT_EQ(error.detail(), "truncated image data");
        }
    }
    // A preview of 100,000 × 100,000 with one line of data, and a DOS header
    // whose offsets point far past the end.
    EXPECT_THROW(read(ps("%%BeginPreview: 100000 100000 8 1\n%FFFF\n%%EndPreview\n")), ReadError);
    QByteArray farOffsets = dos(ps("%%EndComments\n"), kTiff);
    // Byte 20 holds the TIFF offset. Added to the length of 44 in 32 bits, 0xFFFFFFF0 wraps round
    // to 28, which lies inside the file, so the range check needs wider numbers.
    qToLittleEndian(quint32(0xFFFFFFF0), farOffsets.data() + 20);
    try {
        read(farOffsets);
        ADD_FAILURE() << "read past the end";
    } catch (const ReadError& error) {
        EXPECT_EQ(error.kind(), Kind::vectorWithoutPreview);
    }
    // Growth is compared only where it can be measured. The bound of 64 MiB is far below the
    // gigabyte that one bomb's pixel words would take.
    if (memory.works()) {
        EXPECT_LT(memory.growth(), 64 * 1024 * 1024);
    }
}

} // namespace
} // namespace tarnwick::EPSImage
