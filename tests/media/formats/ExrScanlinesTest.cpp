/*
 * Exercises the native scan-line decoder from offset table to float planes: it finds the blocks,
 * unpacks them by the header's compression and places their lines relative to the top of the data
 * window. Round trips use pictures written by the OpenEXR library; damage and limits use
 * scanlineFile(), which lets a test set rows, sizes, offsets and packed bytes one by one.
 * readHeader() has to run on the same bytes first, since decodeScanlines() takes its result. The
 * size cases also require that claims the file cannot back are refused before memory is taken for
 * them.
 */
#include "media/formats/ExrScanlines.h"
#include "media/formats/ExrHeader.h"
#include "media/formats/ExrLoad.h"
#include "media/images/ExrError.h"

#include "support/ExrFiles.h"
#include "support/PeakMemory.h"
#include "support/TempFolder.h"

#include <QFile>

#include <half.h>

#include <gtest/gtest.h>

namespace tarnwick::EXR {
namespace {

using namespace test::exr;

QString failure(const QByteArray& file)
{
    try {
        decodeScanlines(file, readHeader(file));
    } catch (const EXRError& error) {
        return error.message();
    }
    return {};
}

QByteArray halves(std::initializer_list<float> values)
{
    QByteArray bytes;
    for (float value : values) {
        const unsigned short bits = half(value).bits();
        bytes += QByteArray(reinterpret_cast<const char*>(&bits), 2);
    }
    return bytes;
}

class ExrScanlines : public test::TempFolderTest {};

// Samples every channel type holds exactly (halves with few mantissa bits,
// floats whose low byte is 0, as PXR24 keeps 24 bits).
double sampleAt(int channel, int x, int y)
{
    switch (channel) {
    case 0:
        return (x + y * 3) % 61 * 0.25 - 4;
    case 1:
        // The minus binds before %, and the remainder keeps its sign: x = 20, y = 0 gives −140 %
        // 97 = −43, so −64.5.
        return -(x * 7 + y) % 97 * 1.5;
    default:
        return x == 0 && y == 0 ? 4294967295.0 : double(x * 1000 + y);
    }
}

TEST_F(ExrScanlines, EveryNativeCompressionDecodesTheSamplesWritten)
{
    // Sorted by byte value as the file will list them, capitals before lower case, so that index c
    // means the same channel in sampleAt() and in image.channels.
    const std::vector<WrittenChannel> channels{{"Y", Imf::HALF}, {"Z", Imf::FLOAT}, {"id", Imf::UINT}};
    for (Imf::Compression compression :
         {Imf::NO_COMPRESSION, Imf::RLE_COMPRESSION, Imf::ZIPS_COMPRESSION, Imf::ZIP_COMPRESSION,
          Imf::PXR24_COMPRESSION}) {
        const QString path = temp / QStringLiteral("c%1.exr").arg(int(compression));
        // 100 lines from y = −10: seven ZIP blocks, the last of 4 lines.
        writePicture(path, 37, 100, channels, compression, sampleAt, 3, -10);
        const EXRImage image = load(QFile::encodeName(path));
        EXPECT_EQ(image.decoder, "native");
        ASSERT_EQ(image.width, 37);
        ASSERT_EQ(image.height, 100);
        EXPECT_EQ(image.dataWindow, (EXRWindow{3, -10, 37, 100}));
        ASSERT_EQ(image.channels.size(), 3U);
        EXPECT_EQ(image.channels[2].type, EXRImage::Channel::PixelType::uint);
        for (int c = 0; c < 3; ++c) {
            const std::vector<float>& plane = image.planes.value(image.channels[std::size_t(c)].name);
            ASSERT_EQ(plane.size(), 3700U);
            for (int y = 0; y < 100; ++y)
                for (int x = 0; x < 37; ++x)
                    ASSERT_EQ(plane[std::size_t(y * 37 + x)], float(sampleAt(c, x, y)))
                        << "compression " << int(compression) << " channel " << c << " at " << x << "," << y;
        }
        // 2^32 − 1 needs 32 significant bits and a float has 24, so the uint at (0, 0) rounds up
        // to 2^32.
        EXPECT_EQ(image.planes.value("id")[0], 4294967296.0F);
    }
}

TEST_F(ExrScanlines, PXR24KeepsTheHighBitsOfFloats)
{
    const QString path = temp / "pxr24.exr";
    writePicture(path, 5, 3, {{"Z", Imf::FLOAT}}, Imf::PXR24_COMPRESSION,
                 [](int, int x, int y) { return 1.0 / 3.0 + x + y * 0.1; });
    const EXRImage image = load(QFile::encodeName(path));
    for (int i = 0; i < 15; ++i) {
        // i / 5 is an integer division giving the row: i = 7 is x = 2, y = 1, so 1/3 + 2 + 0.1.
        const float written = float(1.0 / 3.0 + i % 5 + i / 5 * 0.1);
        const float read = image.planes.value("Z")[std::size_t(i)];
        // Dropping the low byte leaves 15 of the 23 mantissa bits, a relative error of at most
        // about 3e-5, well inside the tolerance below.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(read) & 0xff, 0U);
        EXPECT_NEAR(read, written, std::abs(written) * 1e-4);
    }
}

TEST(ExrScanlineBlocks, ABlockOfItsFullSizeIsTakenRawWhateverTheCompression)
{
    // Two lines of two half samples: ZIP, but stored as the 8 raw bytes.
    const QByteArray file = scanlineFile({{"Y"}}, 3, box2i(0, 0, 1, 1), {{0, halves({1, 2, -3, 0.5})}});
    // The stored size is what marks a raw block: 2 lines × 2 samples × 2 bytes = 8 equals the
    // unpacked size, so nothing is inflated.
    const EXRImage image = decodeScanlines(file, readHeader(file));
    EXPECT_EQ(image.planes.value("Y"), (std::vector<float>{1, 2, -3, 0.5}));
}

TEST(ExrScanlineBlocks, ZIPSInflatesOneLineOfThreeHalfChannels)
{
    // Within a line the channels follow one another whole: four B samples, four G, four R, 3 × 4 ×
    // 2 = 24 bytes.
    const QByteArray raw = halves({1, 2, 3, 4, -1, -2, -3, -4, 0.5, 0.25, 0.125, 0});
    ASSERT_EQ(raw.size(), 24);
    const QByteArray file =
        scanlineFile({{"B"}, {"G"}, {"R"}}, 2, box2i(0, 0, 3, 0), {{0, deflated(predicted(raw))}});
    const EXRImage image = decodeScanlines(file, readHeader(file));
    EXPECT_EQ(image.planes.value("B"), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(image.planes.value("R"), (std::vector<float>{0.5, 0.25, 0.125, 0}));
}

TEST(ExrScanlineBlocks, ABlockWhoseStreamRunsFarPastItsLinesStopsAtThem)
{
    // 16 lines of 4 halves, then 64 MiB more that the block never needs.
    QByteArray raw = halves({1, 2, 3, 4}).repeated(16);
    // The tail is added after predicted(), because that step rearranges its whole input; the
    // block's own 16 × 4 × 2 = 128 bytes stay decodable at the front of the stream.
    const QByteArray stream = deflated(predicted(raw) + QByteArray(64 << 20, '\x80'));
    const QByteArray file = scanlineFile({{"Y"}}, 3, box2i(0, 0, 3, 15), {{0, stream}});
    const test::PeakMemory memory;
    const EXRImage image = decodeScanlines(file, readHeader(file));
    EXPECT_EQ(image.planes.value("Y")[63], 4.0F);
    if (memory.works()) {
        EXPECT_LT(memory.growth(), 16 << 20);
    }
}

TEST(ExrScanlineBlocks, DamagedBlocksAreReported)
{
    const std::vector<ChannelSpec> y{{"Y"}};
    const QByteArray line = halves({1, 2});
    const QByteArray good = scanlineFile(y, 0, box2i(0, 0, 1, 1), {{0, line}, {1, line}});
    struct Case {
        const char* what;
        QByteArray file;
        QString message;
    };
    // Each block of the good file is 8 bytes of row and size plus 4 of samples. The first case
    // cuts off both blocks, the second 8-byte offset and one byte more, leaving 7 bytes of a
    // 16-byte table. A third value in a block replaces its stated size, and a last list replaces
    // the offsets.
    const Case cases[] = {
        {"offset table cut short", good.left(good.size() - 2 * (8 + 4) - 8 - 1), "Damaged EXR: offset table"},
        {"offset past the file", scanlineFile(y, 0, box2i(0, 0, 1, 1), {{0, line}, {1, line}}, {1 << 20, 1 << 20}),
         "Damaged EXR: chunk offset"},
        {"size past the file", scanlineFile(y, 0, box2i(0, 0, 1, 1), {{0, line}, {1, line, 0xffffffff}}),
         "Damaged EXR: chunk"},
        {"row above the window", scanlineFile(y, 0, box2i(0, 5, 1, 6), {{5, line}, {4, line}}),
         "Damaged EXR: chunk"},
        {"row below the window", scanlineFile(y, 0, box2i(0, 5, 1, 6), {{5, line}, {7, line}}),
         "Damaged EXR: chunk"},
        {"uncompressed of another size", scanlineFile(y, 0, box2i(0, 0, 1, 1), {{0, line}, {1, line + "x"}}),
         "Damaged EXR: uncompressed chunk size"},
        {"two blocks for one row", scanlineFile(y, 0, box2i(0, 0, 1, 1), {{0, line}, {0, line}}),
         "Damaged EXR: overlapping chunks"},
        {"zip too short to inflate", scanlineFile(y, 3, box2i(0, 0, 1, 1), {{0, "\x78\x9c"}}),
         "Damaged EXR: zlib"},
        {"a compression left to the library", scanlineFile(y, 4, box2i(0, 0, 1, 1), {{0, "xy"}}),
         "Unsupported EXR: PIZ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.file), c.message) << c.what;
}

TEST(ExrScanlineBlocks, OfTwoDamagedBlocksTheFirstInTheTableIsReported)
{
    // 16 lines in each of three ZIP blocks; the last two fail differently.
    const QByteArray lines = halves({1}).repeated(16);
    // Each block should unpack to 16 lines × 2 bytes = 32; the second gives 30 and the third is no
    // valid stream.
    const QByteArray file = scanlineFile({{"Y"}}, 3, box2i(0, 0, 0, 47),
                                         {{0, deflated(predicted(lines))},
                                          {16, deflated(predicted(lines.left(30)))},
                                          {32, QByteArray("\x78\x9c\xff\xff\xff\xff", 6)}});
    // Repeated, so that a choice between the two errors that varied from run to run would show up.
    for (int run = 0; run < 20; ++run)
        EXPECT_EQ(failure(file), QStringLiteral("Damaged EXR: zlib length 30 \u2260 32"));
}

TEST(ExrScanlineBlocks, AWindowStartingAboveZeroTakesItsFirstRow)
{
    // Rows are placed by their distance from the window's top: −10 goes to row 0 and −9 to row 1.
    const QByteArray file = scanlineFile({{"Y"}}, 0, box2i(0, -10, 0, -9), {{-10, halves({5})}, {-9, halves({6})}});
    EXPECT_EQ(decodeScanlines(file, readHeader(file)).planes.value("Y"), (std::vector<float>{5, 6}));
}

TEST(ExrScanlineBlocks, PicturesTooLargeFailBeforeTheirPlanesExist)
{
    const std::vector<ChannelSpec> rgba{{"A", 2}, {"B", 2}, {"G", 2}, {"R", 2}};
    struct Case {
        const char* what;
        QByteArray file;
        QString message;
    };
    // 19999 × 19999 stays just under the 400,000,000 pixels refused as a size, so it reaches the
    // budget check with four float planes, about 6.4 GB. The widest window is 4,294,967,295
    // across, which a signed 32-bit width would turn into −1. In the last case 16 × 60,000 × 4 =
    // 3,840,000 bytes are far beyond what deflate can draw from eleven.
    const Case cases[] = {
        {"empty window", scanlineFile({{"Y"}}, 0, box2i(0, 0, -1, 0), {}), "Damaged EXR: size"},
        {"400,000,000 pixels", scanlineFile({{"Y"}}, 3, box2i(0, 0, 19999, 19999), {}), "Damaged EXR: size"},
        {"window wider than 32 bits", scanlineFile({{"Y"}}, 3, box2i(-2147483647, 0, 2147483647, 0), {}),
         "Damaged EXR: size"},
        {"planes past the budget", scanlineFile(rgba, 3, box2i(0, 0, 19998, 19998), {}),
         "Unsupported EXR: image too large"},
        // 100 million pixels from a file of a hundred bytes: its table
        // cannot hold the 625 blocks.
        {"table smaller than the blocks", scanlineFile({{"Y"}}, 3, box2i(0, 0, 9999, 9999), {{0, "tiny"}}),
         "Damaged EXR: offset table"},
        // One block of 16 lines of 60,000 floats claimed by eleven bytes.
        {"block too small for its lines",
         scanlineFile({{"Z", 2}}, 3, box2i(0, 0, 59999, 15), {{0, deflated(QByteArray(3, '\0'))}}),
         "Damaged EXR: short chunk"},
    };
    for (const Case& c : cases) {
        const test::PeakMemory memory;
        EXPECT_EQ(failure(c.file), c.message) << c.what;
        if (memory.works()) {
            EXPECT_LT(memory.growth(), 32 << 20) << c.what;
        }
    }
}

TEST(ExrScanlineBlocks, LinesPerBlockFollowTheCompression)
{
    EXPECT_EQ(linesPerBlock(0), 1);
    EXPECT_EQ(linesPerBlock(2), 1);
    EXPECT_EQ(linesPerBlock(3), 16);
    EXPECT_EQ(linesPerBlock(5), 16);
    EXPECT_EQ(linesPerBlock(9), 256);
    // An unknown code is treated like 9, the last, as compressionName() does. The result fixes how
    // many offsets the table must hold: 10,000 ZIP lines make 625.
    EXPECT_EQ(linesPerBlock(200), 256);
}

} // namespace
} // namespace tarnwick::EXR
