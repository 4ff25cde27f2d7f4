/*
 * Reads hand-built header bytes and checks both results of readHeader(): the typed fields and the
 * attribute texts. The builders attribute(), chlist(), box2i() and u32() give exact control over
 * the bytes, so cases can stop in mid-field or carry values outside the known range. Bytes that
 * are foreign or too short at the start are notEXR, while a cut further on is corrupt. The magic
 * test works on real files, by encoded path.
 */
#include "media/formats/ExrHeader.h"
#include "media/images/ByteFields.h"
#include "media/images/ExrError.h"

#include "support/ExrFiles.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick::EXR {
namespace {

using namespace test::exr;

TEST(ExrHeader, AHeaderOfNoAttributesHasTheDefaults)
{
    // Nine bytes: four of magic, four of version and the zero that closes the attribute list, so
    // end is the offset just past that zero.
    const Header header = readHeader(magicAndVersion(2) + '\0');
    EXPECT_EQ(header.end, 9U);
    EXPECT_EQ(header.compression, 0);
    EXPECT_EQ(header.dataWindow, EXRWindow{});
    EXPECT_EQ(header.displayWindow, EXRWindow{});
    EXPECT_EQ(header.pixelAspect, 1.0);
    EXPECT_FALSE(header.fps);
    EXPECT_TRUE(header.channels.empty());
    EXPECT_TRUE(header.attributes.isEmpty());
}

TEST(ExrHeader, TooShortOrForeignBytesAreNoOpenEXRFile)
{
    // The first input has good magic and version but stops at 8 bytes, one short of the smallest
    // header; the last is long enough, with a wrong fourth magic byte.
    for (const QByteArray& bytes : {magicAndVersion(2), QByteArray("\x76\x2f"), QByteArray("\x76\x2f\x31\x02\x02\0\0\0\0", 9)}) {
        try {
            readHeader(bytes);
            ADD_FAILURE() << bytes.toHex().constData();
        } catch (const EXRError& error) {
            EXPECT_EQ(error.kind(), EXRError::Kind::notEXR);
            EXPECT_EQ(error.message(), QStringLiteral("Not an OpenEXR file"));
        }
    }
}

TEST(ExrHeader, VersionBitsSetTheirFlagsOnly)
{
    struct Case {
        std::uint32_t version;
        bool tiled, deep, multipart;
    };
    // The low byte 2 is the version number; the bits above it are flags. 0x400 marks long names
    // and must leave these three fields false.
    for (const Case& c : {Case{0x202, true, false, false}, Case{0x802, false, true, false},
                          Case{0x1002, false, false, true}, Case{0x402, false, false, false}}) {
        const Header header = readHeader(test::exr::header({}, c.version));
        EXPECT_EQ(header.tiled, c.tiled) << std::hex << c.version;
        EXPECT_EQ(header.deep, c.deep) << std::hex << c.version;
        EXPECT_EQ(header.multipart, c.multipart) << std::hex << c.version;
    }
}

TEST(ExrHeader, TheHeaderReadsItsOwnAttributes)
{
    // Out-of-range values are settled on reading: pixel type 7 becomes half and a sampling of 0
    // becomes 1. Compression 200 stays 200 in its field, though its text names the last known
    // method.
    const Header header = readHeader(test::exr::header(
        attribute("channels", "chlist", chlist({{"B", 1}, {"G", 7}, {"R", 1, 0, 0}}))
        + attribute("compression", "compression", QByteArray(1, char(200)))
        + attribute("dataWindow", "box2i", box2i(0, 0, 1919, 1079))
        + attribute("displayWindow", "box2i", box2i(-5, -10, 4, 9))
        + attribute("lineOrder", "lineOrder", QByteArray(1, '\2'))
        + attribute("pixelAspectRatio", "float", u32(std::bit_cast<std::uint32_t>(2.0F)))
        + attribute("framesPerSecond", "rational", u32(24000) + u32(1001))));
    ASSERT_EQ(header.channels.size(), 3U);
    EXPECT_EQ(header.channels[1].type, EXRImage::Channel::PixelType::half);
    EXPECT_EQ(header.channels[2].xSampling, 1U);
    EXPECT_EQ(header.channels[2].ySampling, 1U);
    EXPECT_EQ(header.compression, 200);
    // Box corners are inclusive, so 0 to 1919 is 1920 wide and −5 to 4 is 10.
    EXPECT_EQ(header.dataWindow, (EXRWindow{0, 0, 1920, 1080}));
    EXPECT_EQ(header.displayWindow, (EXRWindow{-5, -10, 10, 20}));
    EXPECT_EQ(header.lineOrder, 2);
    EXPECT_EQ(header.pixelAspect, 2.0);
    ASSERT_TRUE(header.fps);
    EXPECT_NEAR(*header.fps, 23.976, 0.001);

    // The whole map is compared, so an extra entry fails too: lineOrder fills its field but gets
    // no text. The frame rate's text is rounded, while the field keeps 24000/1001.
    const QMap<QString, QString> expected{
        {"channels", "B (half), G (half), R (half)"},
        {"compression", "DWAB"},
        {"dataWindow", QStringLiteral("0,0 \u2013 1919,1079")},
        {"displayWindow", QStringLiteral("-5,-10 \u2013 4,9")},
        {"pixelAspectRatio", "2"},
        {"framesPerSecond", "24"},
    };
    EXPECT_EQ(header.attributes, expected);
}

TEST(ExrHeader, EveryAttributeShowsAsText)
{
    struct Case {
        QByteArray name, type, value;
        QString text;
    };
    // The time code's first word reads as digit pairs, 0x12345617 giving 12:34:56:17; the second,
    // all ones, leaves the text alone. The short v2i holds just two bytes of its first number, and
    // a partial word counts as 0, not 9.
    const Case cases[] = {
        {"owner", "string", "Ana \xff", QStringLiteral("Ana \uFFFD")},
        {"exposure", "float", u32(std::bit_cast<std::uint32_t>(0.123456F)), "0.1235"},
        {"level", "int", u32(std::uint32_t(-7)), "-7"},
        {"centre", "v2f", u32(std::bit_cast<std::uint32_t>(1.5F)) + u32(std::bit_cast<std::uint32_t>(-2.0F)), "1.5, -2"},
        {"offset", "v2i", u32(3) + u32(std::uint32_t(-4)), "3, -4"},
        {"timeCode", "timecode", u32(0x12345617) + u32(0xffffffff), "12:34:56:17"},
        {"primaries", "chromaticities",
         [] {
             QByteArray v;
             for (float f : {0.64F, 0.33F, 0.3F, 0.6F, 0.15F, 0.06F, 0.3127F, 0.329F})
                 v += u32(std::bit_cast<std::uint32_t>(f));
             return v;
         }(),
         "0.64 0.33 0.3 0.6 0.15 0.06 0.3127 0.329"},
        {"worldToCamera", "m44f", QByteArray(64, '\0'), "<m44f, 64 bytes>"},
        // A known name with another type is shown by its type.
        {"dataWindow", "box2f", QByteArray(16, '\0'), "<box2f, 16 bytes>"},
        // A value shorter than its type reads zeros, never the bytes of
        // the attribute after it.
        {"short", "v2i", u32(9).left(2), "0, 0"},
    };
    for (const Case& c : cases) {
        const Header header = readHeader(
            test::exr::header(attribute(c.name, c.type, c.value) + attribute("next", "int", u32(0x01010101))));
        EXPECT_EQ(header.attributes.value(QString::fromLatin1(c.name)), c.text) << c.type.constData();
        // No case carries a box2i, so even the dataWindow of type box2f must leave the window at
        // its default.
        EXPECT_EQ(header.dataWindow, EXRWindow{});
    }
}

TEST(ExrHeader, AFrameRateOverZeroIsNoFrameRate)
{
    const Header header = readHeader(test::exr::header(attribute("framesPerSecond", "rational", u32(24) + u32(0))));
    EXPECT_FALSE(header.fps);
    EXPECT_FALSE(header.attributes.contains("framesPerSecond"));
}

TEST(ExrHeader, ALaterAttributeOfTheSameNameReplacesTheText)
{
    const Header header = readHeader(test::exr::header(attribute("note", "string", "first")
                                                       + attribute("note", "int", u32(2))));
    EXPECT_EQ(header.attributes.value("note"), "2");
}

TEST(ExrHeader, AHeaderCutShortIsDamaged)
{
    // Laid out as 5 bytes of name, 7 of type, 4 of size and 5 of value, the closing zeros
    // included. left(14) therefore ends two bytes into the size, and left(20) loses the last
    // letter.
    const QByteArray whole = attribute("note", "string", "hello");
    struct Case {
        const char* what;
        QByteArray bytes;
        QString detail;
    };
    // The size 0xffffffff has to be compared with the 3 bytes that remain without wrapping, or it
    // would pass as small.
    const Case cases[] = {
        {"name without its end", magicAndVersion() + "note", "string"},
        {"type without its end", magicAndVersion() + QByteArray("note\0str", 8), "string"},
        {"size cut short", magicAndVersion() + whole.left(5 + 7 + 2), "attr size"},
        {"value past the end", magicAndVersion() + whole.left(whole.size() - 1), "attr data"},
        {"size of 4 GiB", magicAndVersion() + QByteArray("note\0string\0", 12) + u32(0xffffffff) + "abc", "attr data"},
        {"no closing zero", magicAndVersion() + whole, "header"},
    };
    for (const Case& c : cases) {
        try {
            readHeader(QByteArray(c.bytes));
            ADD_FAILURE() << c.what;
        } catch (const EXRError& error) {
            EXPECT_EQ(error.kind(), EXRError::Kind::corrupt) << c.what;
            EXPECT_EQ(error.message(), "Damaged EXR: " + c.detail) << c.what;
        }
    }
}

TEST(ExrHeader, CStringsAreReadToTheirZero)
{
    const QByteArray bytes("ab\0\xc3\xa9\0tail", 10);
    std::uint64_t position = 0;
    EXPECT_EQ(readCString(bytes, position), "ab");
    EXPECT_EQ(position, 3U);
    EXPECT_EQ(readCString(bytes, position), QStringLiteral("\u00e9"));
    // The second string ended at 6; "tail" runs to the end with no zero, which is an error and not
    // a string.
    EXPECT_THROW(readCString(bytes, position), EXRError);
    std::uint64_t past = 100;
    EXPECT_THROW(readCString(bytes, past), EXRError);
}

TEST(ExrHeader, LittleEndianWordsNeedFourBytes)
{
    const QByteArray bytes("\x01\x02\x03\x04\x05", 5);
    EXPECT_EQ(uint32LE(bytes, 1), 0x05040302U);
    EXPECT_EQ(uint32LE(bytes, 2), 0U);
    // Adding 4 to this position wraps to 3, so a bounds check written as position + 4 <= size
    // would let it through.
    EXPECT_EQ(uint32LE(bytes, ~std::uint64_t{0}), 0U);
}

class ExrMagic : public test::TempFolderTest {};

TEST_F(ExrMagic, IsTestedOnTheFile)
{
    EXPECT_TRUE(isOpenEXR(QFile::encodeName(temp.file("a.exr", magicAndVersion() + '\0'))));
    EXPECT_FALSE(isOpenEXR(QFile::encodeName(temp.file("short.exr", "\x76\x2f"))));
    EXPECT_FALSE(isOpenEXR(QFile::encodeName(temp.file("b.exr", "not an exr"))));
    // A missing file or a folder answers false here, where load() throws.
    EXPECT_FALSE(isOpenEXR(QFile::encodeName(temp / "missing.exr")));
    EXPECT_FALSE(isOpenEXR(QFile::encodeName(temp.folder("folder.exr"))));
    EXPECT_TRUE(extensions().contains("sxr"));
    EXPECT_FALSE(extensions().contains("EXR"));
}

TEST(ExrHeader, CompressionNamesStopAtTheLast)
{
    EXPECT_EQ(compressionName(0), "NONE");
    EXPECT_EQ(compressionName(5), "PXR24");
    EXPECT_EQ(compressionName(9), "DWAB");
    EXPECT_EQ(compressionName(200), "DWAB");
}

} // namespace
} // namespace tarnwick::EXR
