/*
 * Writes small DPX and Cineon files into a temporary folder and checks what readDPXOrCineon makes
 * of them. The header builders and the sample packers produce bytes in either byte order, and the
 * fixture saves them and reads them back as float RGBA. Three outcomes are kept apart: a decoded
 * frame, an empty optional for files that are not taken as frames, and an exception for frames
 * that are damaged or unsupported. The byte order given to a header builder must match the one
 * given to the packer, or the samples come out scrambled.
 */
#include "media/images/FilmFrames.h"

#include "media/images/ExrError.h"
#include "platform/PosixError.h"
#include "platform/files/NativePath.h"
#include "support/ChildRun.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <vector>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// Both builders put the samples right behind this many bytes, and a file of exactly this length is
// declined.
constexpr int headerBytes = 2048;

// Overwrites four bytes in place and does not grow the array, so at + 4 must lie within data.
void put32(QByteArray& data, int at, quint32 value, bool bigEndian)
{
    if (bigEndian)
        qToBigEndian(value, data.data() + at);
    else
        qToLittleEndian(value, data.data() + at);
}

void put16(QByteArray& data, int at, quint16 value, bool bigEndian)
{
    if (bigEndian)
        qToBigEndian(value, data.data() + at);
    else
        qToLittleEndian(value, data.data() + at);
}

// The defaults describe one pixel of three 8-bit samples, so a test names just the fields it is
// about. Designated initializers need the order of declaration. In the tests descriptor 6 goes
// with one grey sample per pixel, 50 with RGB and 51 with RGBA.
struct DpxHeader {
    quint32 width = 1;
    quint32 height = 1;
    quint8 descriptor = 50;
    quint8 bits = 8;
    quint16 packing = 1;
    quint32 offset = headerBytes;
    bool bigEndian = true;
};

QByteArray dpx(const DpxHeader& header, const QByteArray& samples)
{
    // Nothing here checks the samples against the size or the offset in the header, which lets
    // tests build files that claim more than they hold.
    QByteArray data(headerBytes, '\0');
    data.replace(0, 4, header.bigEndian ? "SDPX" : "XPDS");
    put32(data, 4, header.offset, header.bigEndian);
    put32(data, 772, header.width, header.bigEndian);
    put32(data, 776, header.height, header.bigEndian);
    data[800] = static_cast<char>(header.descriptor);
    data[803] = static_cast<char>(header.bits);
    put16(data, 804, header.packing, header.bigEndian);
    return data + samples;
}

QByteArray cineon(quint32 width, quint32 height, quint8 bits, const QByteArray& samples, bool bigEndian = true)
{
    QByteArray data(headerBytes, '\0');
    // The magic is a number in the file's own byte order, so a little-endian file starts with D7
    // 5F 2A 80.
    put32(data, 0, 0x802A5FD7, bigEndian);
    put32(data, 4, headerBytes, bigEndian);
    data[198] = static_cast<char>(bits);
    put32(data, 200, width, bigEndian);
    put32(data, 204, height, bigEndian);
    return data + samples;
}

// Ten-bit samples packed three to a word, in the file's order.
QByteArray tenBit(const std::vector<quint32>& samples, int packing, bool bigEndian)
{
    // Packing 2 fills a word from its lowest bit, and any other value from its highest with the
    // two lowest bits unused. The samples 1023, 0, 341 give 0xFFC00554 in packing 1 and 0x155003FF
    // in packing 2.
    const int shifts[3] = {packing == 2 ? 0 : 22, packing == 2 ? 10 : 12, packing == 2 ? 20 : 2};
    // The count of words is rounded up: four samples take two words, and the unused places of the
    // last word stay zero.
    QByteArray words(4 * static_cast<int>((samples.size() + 2) / 3), '\0');
    for (size_t sample = 0; sample < samples.size(); ++sample) {
        const int at = 4 * static_cast<int>(sample / 3);
        // The word is read back in the file's order before the next sample is merged in, since up
        // to three samples share it.
        quint32 word = bigEndian ? qFromBigEndian<quint32>(words.data() + at)
                                 : qFromLittleEndian<quint32>(words.data() + at);
        word |= samples[sample] << shifts[sample % 3];
        put32(words, at, word, bigEndian);
    }
    return words;
}

QByteArray sixteenBit(const std::vector<quint16>& samples, bool bigEndian)
{
    QByteArray units(2 * static_cast<int>(samples.size()), '\0');
    for (size_t sample = 0; sample < samples.size(); ++sample)
        put16(units, 2 * static_cast<int>(sample), samples[sample], bigEndian);
    return units;
}

class FilmFramesTest : public TempFolderTest {
protected:
    QUrl write(const QString& name, const QByteArray& content) const
    {
        return fileURL(temp.file(name, content));
    }

    FilmFrame read(const QString& name, const QByteArray& content) const
    {
        const std::optional<FilmFrame> frame = readDPXOrCineon(write(name, content));
        // A declined file is recorded as a failure, and the default frame returned lets the
        // caller's comparison run without reading an empty optional.
        EXPECT_TRUE(frame.has_value()) << name.toStdString();
        return frame.value_or(FilmFrame{});
    }

    // The text of the frame error reading the file throws; empty when none.
    QString failure(const QString& name, const QByteArray& content) const
    {
        // Only EXRError is turned into text; any other exception leaves the helper and fails the
        // test. A declined file also gives an empty text, as no exception is thrown for it.
        try {
            readDPXOrCineon(write(name, content));
        } catch (const EXR::EXRError& error) {
            return error.message();
        }
        return {};
    }
};

} // namespace

TEST_F(FilmFramesTest, BothByteOrdersAndBothTenBitPackingsDecodeToTheSamePicture)
{
    // Two RGB pixels: black-ish red and a full white with a grey blue.
    const std::vector<quint32> samples{1023, 0, 341, 1023, 1023, 512};
    const std::vector<float> expected{1.0f, 0.0f, 341 / 1023.0f, 1.0f, 1.0f, 1.0f, 512 / 1023.0f, 1.0f};
    for (const bool bigEndian : {true, false}) {
        for (const int packing : {1, 2}) {
            DpxHeader header{.width = 2, .bits = 10, .packing = static_cast<quint16>(packing), .bigEndian = bigEndian};
            const FilmFrame frame = read(QStringLiteral("frame.dpx"), dpx(header, tenBit(samples, packing, bigEndian)));
            EXPECT_EQ(frame.width, 2);
            EXPECT_EQ(frame.height, 1);
            EXPECT_EQ(frame.rgba, expected) << "big endian " << bigEndian << ", packing " << packing;
        }
    }
    // Packing decides where a word's samples sit: read with the other one,
    // the same bytes give another picture.
    DpxHeader header{.width = 2, .bits = 10, .packing = 2};
    // In packing 2 the first red comes from the low ten bits of 0xFFC00554, which are 340 and not
    // 1023.
    EXPECT_NE(read(QStringLiteral("frame.dpx"), dpx(header, tenBit(samples, 1, true))).rgba, expected);
}

TEST_F(FilmFramesTest, LuminanceIsGreyWithFullAlphaAndAnRgbaFrameKeepsItsAlpha)
{
    DpxHeader grey{.width = 2, .descriptor = 6, .bits = 8};
    // The length is passed because the first sample is a zero byte, at which a plain literal would
    // end.
    EXPECT_EQ(read(QStringLiteral("grey.dpx"), dpx(grey, QByteArray("\x00\xff", 2))).rgba,
              (std::vector<float>{0, 0, 0, 1, 1, 1, 1, 1}));

    DpxHeader rgba{.descriptor = 51, .bits = 16, .bigEndian = false};
    EXPECT_EQ(read(QStringLiteral("rgba.dpx"), dpx(rgba, sixteenBit({65535, 0, 65535, 0}, false))).rgba,
              (std::vector<float>{1, 0, 1, 0}));

    // Four ten-bit channels run on into the next word for the alpha.
    DpxHeader tenRgba{.descriptor = 51, .bits = 10, .packing = 1};
    // The first word holds 0, 1023, 0 and the alpha is the first sample of the second word. Its
    // value 0 must not be replaced by full alpha.
    EXPECT_EQ(read(QStringLiteral("ten.dpx"), dpx(tenRgba, tenBit({0, 1023, 0, 0}, 1, true))).rgba,
              (std::vector<float>{0, 1, 0, 0}));
}

TEST_F(FilmFramesTest, TwelveBitSamplesTakeTheUpperBitsUnlessThePackingIsZero)
{
    DpxHeader upper{.descriptor = 6, .bits = 12, .packing = 1};
    // The upper twelve bits of 0xFFF0 are 4095, which is full white; the low four bits are not
    // part of the sample.
    EXPECT_EQ(read(QStringLiteral("upper.dpx"), dpx(upper, sixteenBit({0xFFF0}, true))).rgba,
              (std::vector<float>{1, 1, 1, 1}));
    DpxHeader lower{.descriptor = 6, .bits = 12, .packing = 0};
    EXPECT_EQ(read(QStringLiteral("lower.dpx"), dpx(lower, sixteenBit({0x0FFF}, true))).rgba,
              (std::vector<float>{1, 1, 1, 1}));
    // With packing 0 the set bits of 0xF000 lie above the sample, so it reads as 0, and the alpha
    // is still 1.
    EXPECT_EQ(read(QStringLiteral("lower.dpx"), dpx(lower, sixteenBit({0xF000}, true))).rgba,
              (std::vector<float>{0, 0, 0, 1}));
}

TEST_F(FilmFramesTest, CineonIsThreeChannelsOfTenBitsWhenItsBitSizeIsZero)
{
    const std::vector<float> white{1, 1, 1, 1};
    for (const bool bigEndian : {true, false}) {
        // Bit size 0 is read like 10, with the three samples in one word, while 8 takes one byte
        // for each sample.
        EXPECT_EQ(read(QStringLiteral("scan.cin"), cineon(1, 1, 0, tenBit({1023, 1023, 1023}, 1, bigEndian), bigEndian)).rgba,
                  white);
        EXPECT_EQ(read(QStringLiteral("scan.cin"), cineon(1, 1, 8, QByteArray("\xff\xff\xff", 3), bigEndian)).rgba, white);
    }
}

TEST_F(FilmFramesTest, RefusalsCarryTheirOwnTexts)
{
    struct Case {
        const char* what;
        QString name;
        QByteArray content;
        QString text;
    };
    const QByteArray pixel("\x80\x80\x80", 3);
    // Each row breaks one thing. The 32-bit row has 16 bytes where 12 would do, so its depth is
    // the reason for refusal. The largest numbers would multiply to 1 in 32 bits and slip past a
    // size check done that way. Two RGB pixels need six bytes where the short rows hold three.
    const Case cases[] = {
        {"32 bits", "deep.dpx", dpx({.bits = 32}, QByteArray(16, '\0')), "Unsupported EXR: DPX 32-bit"},
        {"width 0", "empty.dpx", dpx({.width = 0}, pixel), "Damaged EXR: dpx size"},
        {"200,000,000 pixels", "huge.dpx", dpx({.width = 20000, .height = 10000}, pixel), "Damaged EXR: dpx size"},
        {"largest numbers", "max.dpx", dpx({.width = 0xFFFFFFFF, .height = 0xFFFFFFFF}, pixel), "Damaged EXR: dpx size"},
        {"cineon height 0", "flat.cin", cineon(4, 0, 8, pixel), "Damaged EXR: cineon size"},
        {"cineon too large", "huge.cin", cineon(20000, 10000, 8, pixel), "Damaged EXR: cineon size"},
        {"offset past the end", "far.dpx", dpx({.offset = 0x7FFFFFFF}, pixel), "Damaged EXR: dpx data"},
        {"data too short", "short.dpx", dpx({.width = 2}, pixel), "Damaged EXR: dpx data"},
        {"cineon data too short", "short.cin", cineon(2, 1, 8, pixel), "Damaged EXR: dpx data"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(failure(c.name, c.content), c.text) << c.what;
}

TEST_F(FilmFramesTest, SmallFilesOtherExtensionsAndUnknownMagicAreDeclined)
{
    // One grey 8-bit pixel makes the smallest frame here, 2049 bytes. Cutting it to the bare
    // header, renaming it to .png or changing its magic each gives an empty optional and no
    // exception, while upper case in the extension is accepted.
    const QByteArray one = dpx({.descriptor = 6}, QByteArray("\xff", 1));
    ASSERT_EQ(one.size(), headerBytes + 1);
    EXPECT_TRUE(readDPXOrCineon(write(QStringLiteral("one.dpx"), one)).has_value());
    EXPECT_TRUE(readDPXOrCineon(write(QStringLiteral("ONE.DPX"), one)).has_value());
    EXPECT_FALSE(readDPXOrCineon(write(QStringLiteral("header.dpx"), one.first(headerBytes))).has_value());
    EXPECT_FALSE(readDPXOrCineon(write(QStringLiteral("one.png"), one)).has_value());
    QByteArray unknown = one;
    unknown.replace(0, 4, "SDPY");
    EXPECT_FALSE(readDPXOrCineon(write(QStringLiteral("unknown.dpx"), unknown)).has_value());
}

TEST_F(FilmFramesTest, APipeNamedLikeAFrameIsRefusedWithoutWaiting)
{
    const QString pipe = temp / QStringLiteral("waiting.dpx");
    // Nobody opens the writing end, so an ordinary blocking open for reading would hang the test.
    // Mode 0600 lets the owner read the pipe, which keeps missing permission from being the cause.
    ASSERT_EQ(::mkfifo(nativePath(pipe).constData(), 0600), 0);
    EXPECT_THROW(readDPXOrCineon(fileURL(pipe)), PosixError);
}

TEST_F(FilmFramesTest, ASmallFileClaimingTheLargestFrameFailsWithoutAllocatingIt)
{
    // 199,990,000 pixels would take 3.2 GB of floats; the child has 512 MB.
    const QUrl url = write(QStringLiteral("liar.dpx"), dpx({.width = 19999, .height = 10000}, QByteArray(1000, '\x7f')));
    // The limit on address space applies to a child process, so the test runner keeps its own
    // memory. The size is just below the 200,000,000 pixels refused elsewhere, so the shortage of
    // data must be noticed before the picture is allocated.
    const std::optional<QByteArray> answer = runInChild(
        [&] {
            try {
                readDPXOrCineon(url);
            } catch (const EXR::EXRError& error) {
                return error.message().toUtf8();
            }
            return QByteArray("read");
        },
        {.moreAddressSpace = 512ull << 20});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "Damaged EXR: dpx data");
}
