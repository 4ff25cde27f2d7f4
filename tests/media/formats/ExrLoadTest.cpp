/*
 * Loads files by path and checks which decoder load() picks and that both give the same samples.
 * Scan-line ZIP goes through the native code; PIZ, tiled and multi-part files go to the OpenEXR
 * library. Sizes claimed by the header are checked first, a file the library cannot open is
 * described from its header, and a path that cannot be read raises PosixError in place of
 * EXRError. The ExrLayers tests need no file: they build image objects directly and check how
 * channel names become layers and RGBA.
 */
#include "media/formats/ExrLoad.h"
#include "media/formats/ExrHeader.h"
#include "media/formats/ExrLibrary.h"
#include "media/images/ExrError.h"
#include "platform/PosixError.h"

#include "support/ExrFiles.h"
#include "support/PeakMemory.h"
#include "support/TempFolder.h"

#include <QFile>

#include <ImfMultiPartOutputFile.h>
#include <ImfOutputPart.h>
#include <ImfPartType.h>

#include <gtest/gtest.h>

#include <bit>

#include <cstdio>

namespace tarnwick::EXR {
namespace {

using namespace test::exr;

class ExrLoad : public test::TempFolderTest {
protected:
    // Catches EXRError alone; a PosixError passes through, so the tests for unreadable paths call
    // load() themselves.
    QString failure(const QString& path)
    {
        try {
            load(QFile::encodeName(path));
        } catch (const EXRError& error) {
            return error.message();
        }
        return {};
    }
};

// In alphabetical order, the order an EXR file lists its channels in, so index 0 is alpha;
// colour() relies on that.
const std::vector<WrittenChannel> rgbaHalves{{"A", Imf::HALF}, {"B", Imf::HALF}, {"G", Imf::HALF}, {"R", Imf::HALF}};

double colour(int channel, int x, int y)
{
    // Alpha is 0.5 or 0.75 and the colours are multiples of 0.125 up to 4.875, which a half holds
    // exactly, so planes can be compared with ==. G, channel 2, at (3, 1) is (15 + 3 + 2) % 40 ×
    // 0.125 = 2.5.
    return channel == 0 ? 0.5 + (x % 2) * 0.25 : (x * 5 + y * 3 + channel) % 40 * 0.125;
}

TEST_F(ExrLoad, ZIPIsDecodedNativelyAndPIZByTheLibrarySampleForSample)
{
    writePicture(temp / "zip.exr", 45, 40, rgbaHalves, Imf::ZIP_COMPRESSION, colour, 0, 0);
    writePicture(temp / "piz.exr", 45, 40, rgbaHalves, Imf::PIZ_COMPRESSION, colour, 10, -10);
    const EXRImage native = load(QFile::encodeName(temp / "zip.exr"));
    const EXRImage library = load(QFile::encodeName(temp / "piz.exr"));
    EXPECT_EQ(native.decoder, "native");
    EXPECT_EQ(library.decoder, "OpenEXR");
    EXPECT_EQ(library.compression, "PIZ");
    // The file was written at 10, −10, yet an image from the library has both windows starting at
    // 0, 0; the native decoder keeps the file's origin.
    EXPECT_EQ(library.dataWindow, (EXRWindow{0, 0, 45, 40}));
    EXPECT_EQ(library.displayWindow, (EXRWindow{0, 0, 45, 40}));
    ASSERT_EQ(library.channels.size(), 4U);
    for (std::size_t k = 0; k < 4; ++k) {
        // The file holds halves listed A, B, G, R; the library path returns floats listed R, G, B,
        // A.
        EXPECT_EQ(library.channels[k].name, QString("RGBA"[k]));
        EXPECT_EQ(library.channels[k].type, EXRImage::Channel::PixelType::float_);
    }
    for (const char* name : {"R", "G", "B", "A"})
        EXPECT_EQ(native.planes.value(name), library.planes.value(name)) << name;
    EXPECT_EQ(native.rgba(QString()), library.rgba(QString()));
}

TEST_F(ExrLoad, TiledFilesGoToTheLibraryEvenUnderZIP)
{
    writePicture(temp / "tiled.exr", 40, 20, rgbaHalves, Imf::ZIP_COMPRESSION, colour, 0, 0, true);
    writePicture(temp / "lines.exr", 40, 20, rgbaHalves, Imf::ZIP_COMPRESSION, colour);
    const EXRImage tiled = load(QFile::encodeName(temp / "tiled.exr"));
    EXPECT_EQ(tiled.decoder, "OpenEXR");
    EXPECT_EQ(tiled.planes.value("G"), load(QFile::encodeName(temp / "lines.exr")).planes.value("G"));
}

TEST_F(ExrLoad, FilesTheLibraryCannotOpenNameTheirKind)
{
    const QByteArray window = attribute("dataWindow", "box2i", box2i(0, 0, 15, 15));
    const QByteArray zip = attribute("compression", "compression", QByteArray(1, '\3')) + window;
    // These files are headers alone, with no channels or pixels. 0x202 sets the tiled bit and
    // 0x1802 both deep and multipart; the message gives the compression first, then those flags.
    EXPECT_EQ(failure(temp.file("tiled.exr", header(zip, 0x202))), "Unsupported EXR: ZIP, tiled");
    EXPECT_EQ(failure(temp.file("deep.exr", header(zip, 0x1802))), "Unsupported EXR: ZIP, deep, multipart");
    EXPECT_EQ(failure(temp.file("piz.exr",
                                header(attribute("compression", "compression", QByteArray(1, '\4')) + window))),
              "Unsupported EXR: PIZ");
}

TEST_F(ExrLoad, SizesTheLibraryWouldTrustAreCheckedFirst)
{
    // A tiled header with nothing behind it: side and tile are mere claims, so the checks must
    // work from them and the file's length.
    const auto tiledFile = [](std::int32_t side, std::uint32_t tile) {
        return header(attribute("channels", "chlist", chlist({{"R", 2}}))
                          + attribute("compression", "compression", QByteArray(1, '\3'))
                          + attribute("dataWindow", "box2i", box2i(0, 0, side - 1, side - 1))
                          + attribute("displayWindow", "box2i", box2i(0, 0, side - 1, side - 1))
                          + attribute("lineOrder", "lineOrder", QByteArray(1, '\0'))
                          + attribute("pixelAspectRatio", "float", u32(std::bit_cast<std::uint32_t>(1.0F)))
                          + attribute("screenWindowCenter", "v2f", QByteArray(8, '\0'))
                          + attribute("screenWindowWidth", "float", u32(std::bit_cast<std::uint32_t>(1.0F)))
                          + attribute("tiles", "tiledesc", u32(tile) + u32(tile) + QByteArray(1, '\0')),
                      0x202);
    };
    struct Case {
        const char* what;
        QByteArray file;
        QString message;
    };
    // 19000 × 19000 in 64-pixel tiles needs 297 × 297 = 88,209 table entries, which the file also
    // lacks, yet the budget is what gets reported: that check comes before the table's. The last
    // case has no dataWindow attribute and keeps the default window, which has no pixels.
    const Case cases[] = {
        // 67 million one-pixel tiles, whose offsets alone would take 512 MiB.
        {"tiles the file cannot list", tiledFile(8192, 1), "Damaged EXR: offset table"},
        {"planes past the budget", tiledFile(19000, 64), "Unsupported EXR: image too large"},
        {"no pixels", header(attribute("compression", "compression", QByteArray(1, '\4'))), "Damaged EXR: size"},
    };
    for (const Case& c : cases) {
        const test::PeakMemory memory;
        EXPECT_EQ(failure(temp.file("hostile.exr", c.file)), c.message) << c.what;
        if (memory.works()) {
            EXPECT_LT(memory.growth(), 32 << 20) << c.what;
        }
    }
}

TEST_F(ExrLoad, ALuminanceFileFromTheLibraryIsGrey)
{
    writePicture(temp / "grey.exr", 8, 4, {{"Y", Imf::HALF}}, Imf::PIZ_COMPRESSION,
                 [](int, int x, int y) { return x * 0.5 + y; });
    const EXRImage image = load(QFile::encodeName(temp / "grey.exr"));
    EXPECT_EQ(image.decoder, "OpenEXR");
    // Index 9 of an 8-wide plane is x = 1, y = 1: 0.5 + 1 = 1.5.
    EXPECT_EQ(image.planes.value("R")[9], 1.5F);
    EXPECT_EQ(image.planes.value("G"), image.planes.value("R"));
    EXPECT_EQ(image.planes.value("B"), image.planes.value("R"));
    EXPECT_EQ(image.planes.value("A"), std::vector<float>(32, 1.0F));
}

TEST_F(ExrLoad, ANameThatIsNoUTF8IsReadByItsBytes)
{
    writePicture(temp / "plain.exr", 4, 2, rgbaHalves, Imf::ZIP_COMPRESSION, colour);
    // A lone 0xE9 is not valid UTF-8, so the name could not survive a trip through QString; it is
    // built as bytes and renamed with the C call.
    const QByteArray odd = QFile::encodeName(temp.path()) + "/caf\xe9.exr";
    ASSERT_EQ(::rename(QFile::encodeName(temp / "plain.exr").constData(), odd.constData()), 0);
    EXPECT_TRUE(isOpenEXR(odd));
    EXPECT_EQ(load(odd).planes.value("G").size(), 8U);
}

TEST_F(ExrLoad, AMultiPartFileShowsItsFirstPart)
{
    const Imath::Box2i window({0, 0}, {3, 1});
    std::vector<Imf::Header> headers;
    for (const char* name : {"beauty", "depth"}) {
        Imf::Header h(window, window, 1, {0, 0}, 1, Imf::INCREASING_Y, Imf::ZIP_COMPRESSION);
        h.setName(name);
        h.setType(Imf::SCANLINEIMAGE);
        h.channels().insert("R", Imf::Channel(Imf::FLOAT));
        headers.push_back(h);
    }
    {
        // The enclosing block closes the file before load() opens it: the library completes the
        // offset tables when the object is destroyed.
        Imf::MultiPartOutputFile file(QFile::encodeName(temp / "parts.exr").constData(), headers.data(), 2);
        for (int p = 0; p < 2; ++p) {
            // The slice points into this vector, so it has to live until writePixels() returns.
            // The parts hold different values, so reading the wrong one would show.
            std::vector<float> red(8, p == 0 ? 0.75F : 9.0F);
            Imf::FrameBuffer frame;
            frame.insert("R", Imf::Slice::Make(Imf::FLOAT, red.data(), window));
            Imf::OutputPart part(file, p);
            part.setFrameBuffer(frame);
            part.writePixels(2);
        }
    }
    const EXRImage image = load(QFile::encodeName(temp / "parts.exr"));
    EXPECT_EQ(image.decoder, "OpenEXR");
    EXPECT_EQ(image.planes.value("R"), std::vector<float>(8, 0.75F));
    EXPECT_EQ(image.planes.value("A"), std::vector<float>(8, 1.0F));
}

TEST_F(ExrLoad, ADamagedFileTheLibraryReadsIsDamagedWithItsText)
{
    writePicture(temp / "piz.exr", 64, 64, rgbaHalves, Imf::PIZ_COMPRESSION, colour);
    QFile file(temp / "piz.exr");
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // The last block's data turned to noise, its head kept.
    for (qsizetype i = bytes.size() - 200; i < bytes.size(); ++i)
        bytes[i] = char(i * 37);
    file.seek(0);
    file.write(bytes);
    file.close();
    const QString message = failure(temp / "piz.exr");
    // The text after the prefix is the library's own, so the test asks just that there is some.
    EXPECT_TRUE(message.startsWith("Damaged EXR: ")) << message.toStdString();
    EXPECT_GT(message.size(), QString("Damaged EXR: ").size());
}

TEST_F(ExrLoad, AFileThatIsNoneIsRefusedAsSuch)
{
    EXPECT_EQ(failure(temp.file("plain.exr", "just some text here")), "Not an OpenEXR file");
    EXPECT_THROW(load(QFile::encodeName(temp / "missing.exr")), PosixError);
    EXPECT_THROW(load(QFile::encodeName(temp.folder("folder.exr"))), PosixError);
}

EXRImage onePixel(const std::vector<std::pair<QString, float>>& channels)
{
    EXRImage image;
    image.width = 1;
    image.height = 1;
    for (const auto& [name, value] : channels) {
        // Planes are keyed by the full name, layer included, while the vector keeps the order
        // given, which stands for file order.
        image.channels.push_back({name, EXRImage::Channel::PixelType::half, 1, 1});
        image.planes.insert(name, {value});
    }
    return image;
}

TEST(ExrLayers, ChannelNamesSplitAtTheirLastDot)
{
    const std::pair<QString, std::pair<QString, QString>> cases[] = {
        {"diffuse.R", {"diffuse", "R"}}, {"a.b.G", {"a.b", "G"}}, {".R", {"", "R"}}, {"Z", {"", "Z"}}};
    for (const auto& [name, parts] : cases) {
        const EXRImage::Channel channel{name};
        EXPECT_EQ(channel.layer(), parts.first) << name.toStdString();
        EXPECT_EQ(channel.letter(), parts.second) << name.toStdString();
    }
}

TEST(ExrLayers, LayersAreSortedByCodePoint)
{
    const EXRImage image = onePixel({{"diffuse.B", 1}, {"diffuse.G", 2}, {"diffuse.R", 3}, {"specular.R", 4},
                                     {"Z", 5}, {"Normal.X", 6}, {"diffuse.A", 7}});
    // N (U+004E) sorts before d (U+0064), where a sort that ignores case would put diffuse first.
    // The empty name comes from Z, which has no dot.
    EXPECT_EQ(image.layers(), (QStringList{"", "Normal", "diffuse", "specular"}));
    EXPECT_EQ(image.channelsInLayer("diffuse").size(), 4U);
    EXPECT_EQ(image.channelsInLayer("diffuse")[0].name, "diffuse.B");
}

TEST(ExrLayers, ALayerShowsAsRGBAWithItsFallbacks)
{
    struct Case {
        const char* what;
        std::vector<std::pair<QString, float>> channels;
        QString layer;
        std::vector<float> rgba;
    };
    // Colours are looked for by letter, then by place. R, G, Q has no B, so blue takes the third
    // channel, 9. A, Y has no colour letter and too few channels, so the first, A, fills all three
    // with 0.25 and still serves as alpha. Lower-case r and g match no letter, and without an A
    // alpha is 1.
    const Case cases[] = {
        {"all four in file order", {{"A", 0.5}, {"B", 3}, {"G", 2}, {"R", 1}}, "", {1, 2, 3, 0.5}},
        {"one red channel shows grey", {{"specular.R", 4}, {"Z", 5}}, "specular", {4, 4, 4, 1}},
        {"a lone channel shows grey", {{"specular.R", 4}, {"Z", 5}}, "", {5, 5, 5, 1}},
        {"X, Y and Z as red, green and blue", {{"N.X", 1}, {"N.Y", 2}, {"N.Z", 3}}, "N", {1, 2, 3, 1}},
        {"alpha and luminance: grey from the first", {{"A", 0.25}, {"Y", 0.75}}, "", {0.25, 0.25, 0.25, 0.25}},
        {"red and green, blue from the third", {{"R", 1}, {"G", 2}, {"Q", 9}}, "", {1, 2, 9, 1}},
        {"a layer no channel carries", {{"R", 1}}, "nothing", {0, 0, 0, 1}},
        {"letters compared with their case", {{"r", 7}, {"g", 8}}, "", {7, 7, 7, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(onePixel(c.channels).rgba(c.layer), c.rgba) << c.what;
}

} // namespace
} // namespace tarnwick::EXR
