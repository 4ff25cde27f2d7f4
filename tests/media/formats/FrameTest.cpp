/*
 * Loads small pictures written into a temporary folder and compares the floats of the resulting
 * frame with values worked out from what was written. PNG samples must come back with the sRGB
 * curve removed, OpenEXR and DPX samples unchanged, and a picture or layer without alpha gets 1.
 * The fixture turns paths into URLs, catches the message of a failed load and writes an OpenEXR
 * file whose samples tell their own channel and position. The last test needs no file: it builds a
 * frame from numbers and probes its edges.
 */
#include "media/formats/Frame.h"

#include "media/images/ExrError.h"
#include "media/images/TransferCurves.h"
#include "platform/PosixError.h"

#include "support/ExrFiles.h"
#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

#include <cmath>

namespace tarnwick {
namespace {

using namespace test::exr;

// Allowance for samples stored as 16-bit halves. The layer cases scale it with the size of the
// value, to 0.004 for plain samples near 5 and 0.04 for diffuse ones near 16.
constexpr float kHalfTolerance = 1e-3F;

class FrameLoad : public test::TempFolderTest {
protected:
    static QUrl url(const QString& path) { return QUrl::fromLocalFile(path); }

    // The message `load` fails with, or empty when it does not.
    static QString failure(const QString& path, const QString& layer = {})
    {
        try {
            Frame::load(url(path), layer);
        } catch (const Error& error) {
            // Only Error is turned into text; an exception of another type leaves the helper and
            // fails the calling test.
            return error.message();
        }
        return {};
    }

    // Channels R, G, B, A and diffuse.R, diffuse.G, diffuse.B whose samples
    // tell the layer (the plain one 0.25 apart from diffuse's) and the pixel.
    QString layeredExr(const QString& name, Imf::PixelType type) const
    {
        const QString path = temp / name;
        writePicture(path, 6, 3,
                     {{"A", type}, {"B", type}, {"G", type}, {"R", type},
                      {"diffuse.B", type}, {"diffuse.G", type}, {"diffuse.R", type}},
                     Imf::ZIP_COMPRESSION, [](int channel, int x, int y) {
                         // Channel 0 is A, constant at 0.5. The other samples are multiples of
                         // 0.125, which half and float both hold exactly: R (channel 3) at x 5, y
                         // 2 is 0.75 + 0.625 + 4 = 5.375, and diffuse.R (channel 6) there is 1.5 +
                         // 0.625 + 4 + 10 = 16.125.
                         if (channel == 0)
                             return 0.5;
                         return channel * 0.25 + x * 0.125 + y * 2.0 + (channel >= 4 ? 10.0 : 0.0);
                     });
        return path;
    }
};

TEST_F(FrameLoad, EightBitPictureLosesItsSRGBCurve)
{
    QImage picture(3, 2, QImage::Format_RGBA8888);
    picture.fill(QColor(128, 10, 255, 255));
    picture.setPixelColor(2, 1, QColor(0, 0, 0, 0));
    ASSERT_TRUE(picture.save(temp / "grey.png"));
    const FramePtr frame = Frame::load(url(temp / "grey.png"), {});
    EXPECT_EQ(frame->width(), 3);
    EXPECT_EQ(frame->height(), 2);
    EXPECT_EQ(frame->pixels().size(), 24U);
    EXPECT_EQ(frame->url(), url(temp / "grey.png"));
    EXPECT_GE(frame->decodeTime(), 0.0);
    EXPECT_EQ(frame->exr(), nullptr);
    const auto pixel = *frame->pixel(0, 0);
    // Qt's own colour conversion is off by 3 % in the darks; the frame is not.
    EXPECT_NEAR(pixel[0], TransferCurves::srgbDecode(128.0F / 255.0F), 1e-6F);
    // 10 / 255 is 0.0392, on the straight part of the sRGB curve near black, where the result is
    // 0.0392 / 12.92 = 0.00304. An error of 3 % would be about 0.00009, far over this tolerance.
    EXPECT_NEAR(pixel[1], TransferCurves::srgbDecode(10.0F / 255.0F), 1e-7F);
    EXPECT_FLOAT_EQ(pixel[2], 1.0F);
    EXPECT_FLOAT_EQ(pixel[3], 1.0F);
    EXPECT_EQ(frame->pixel(2, 1)->at(3), 0.0F);
}

TEST_F(FrameLoad, SixteenBitPictureKeepsItsPrecisionAndStraightAlpha)
{
    QImage picture(2, 1, QImage::Format_RGBA64);
    picture.setPixel(0, 0, 0);
    // Green is 1 of 65535, a step that eight bits per channel would round to 0, so a loss of depth
    // on the way shows up here.
    reinterpret_cast<QRgba64*>(picture.scanLine(0))[0] = QRgba64::fromRgba64(32768, 1, 65535, 65535);
    // Half covered: stored straight, so decoding premultiplied and back
    // must give the colour again.
    reinterpret_cast<QRgba64*>(picture.scanLine(0))[1] = QRgba64::fromRgba64(40000, 0, 0, 32768);
    ASSERT_TRUE(picture.save(temp / "deep.png"));
    const FramePtr frame = Frame::load(url(temp / "deep.png"), {});
    const auto opaque = *frame->pixel(0, 0);
    EXPECT_NEAR(opaque[0], TransferCurves::srgbDecode(32768.0F / 65535.0F), 1e-6F);
    EXPECT_NEAR(opaque[1], 1.0F / 65535.0F / 12.92F, 1e-9F);
    const auto half = *frame->pixel(1, 0);
    // If the colour stayed premultiplied, about 20000 / 65535 would be decoded instead of 40000 /
    // 65535.
    EXPECT_NEAR(half[0], TransferCurves::srgbDecode(40000.0F / 65535.0F), 1e-4F);
    EXPECT_NEAR(half[3], 32768.0F / 65535.0F, 1e-6F);
}

TEST_F(FrameLoad, OpenEXRShowsTheAskedLayerOrItsFirst)
{
    struct Case {
        const char* name;
        Imf::PixelType type;
        const char* layer;
        double offset;  // 10 for the diffuse layer
        float tolerance;
    };
    // A tolerance of 0 asks for exact equality. The layer that is not in the file must give the
    // plain channels, not an error.
    const Case cases[] = {
        {"float plain", Imf::FLOAT, "", 0, 0},
        {"float diffuse", Imf::FLOAT, "diffuse", 10, 0},
        {"float missing layer", Imf::FLOAT, "beauty", 0, 0},
        {"half plain", Imf::HALF, "", 0, 4 * kHalfTolerance},
        {"half diffuse", Imf::HALF, "diffuse", 10, 4 * kHalfTolerance * 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = layeredExr(QStringLiteral("shot_%1.exr").arg(int(c.type)), c.type);
        const FramePtr frame = Frame::load(url(path), QString::fromLatin1(c.layer));
        ASSERT_EQ(frame->width(), 6);
        ASSERT_EQ(frame->height(), 3);
        // Channels in file order A, B, G, R: R is channel 3, G 2, B 1.
        const auto pixel = *frame->pixel(5, 2);
        const double base = 5 * 0.125 + 2 * 2.0;
        if (c.offset == 0) {
            EXPECT_NEAR(pixel[0], 3 * 0.25 + base, c.tolerance);
            EXPECT_NEAR(pixel[1], 2 * 0.25 + base, c.tolerance);
            EXPECT_NEAR(pixel[2], 1 * 0.25 + base, c.tolerance);
            EXPECT_NEAR(pixel[3], 0.5, c.tolerance);
        } else {
            EXPECT_NEAR(pixel[0], 6 * 0.25 + base + 10, c.tolerance);
            EXPECT_NEAR(pixel[1], 5 * 0.25 + base + 10, c.tolerance);
            EXPECT_NEAR(pixel[2], 4 * 0.25 + base + 10, c.tolerance);
            EXPECT_EQ(pixel[3], 1.0F);  // the diffuse layer has no alpha
        }
        ASSERT_NE(frame->exr(), nullptr);
        EXPECT_EQ(frame->exr()->layers(), QStringList({QString(), QStringLiteral("diffuse")}));
        EXPECT_EQ(frame->exr()->channels.size(), 7U);
        EXPECT_TRUE(frame->exr()->planes.isEmpty());
        // Four 4-byte floats per pixel, whatever the sample type in the file and though it has
        // seven channels.
        EXPECT_EQ(frame->byteCount(), 6 * 3 * 16);
    }
}

TEST_F(FrameLoad, OpenEXRContentUnderAnotherExtensionIsReadAsOpenEXR)
{
    const QString path = layeredExr(QStringLiteral("real.exr"), Imf::FLOAT);
    ASSERT_TRUE(QFile::rename(path, temp / "disguised.tif"));
    const FramePtr frame = Frame::load(url(temp / "disguised.tif"), QStringLiteral("diffuse"));
    ASSERT_NE(frame->exr(), nullptr);
    // diffuse.R at the origin is 1.5 + 10 = 11.5, which shows both that the content chose the
    // reader and that the layer name reached it.
    EXPECT_NEAR(frame->pixel(0, 0)->at(0), 6 * 0.25 + 10, 1e-6);
}

TEST_F(FrameLoad, DPXFrameComesFromTheFilmReader)
{
    QImage picture(32, 24, QImage::Format_RGB32);
    // Three different values, 0.2, 0.4 and 0.6 of full scale, so swapped channels would be
    // noticed. An sRGB decode would turn the 0.2 into about 0.033.
    picture.fill(QColor(0x33, 0x66, 0x99));
    ASSERT_TRUE(picture.save(temp / "scan.png"));
    ASSERT_TRUE(test::makeWithFfmpeg(temp / "scan.dpx", {QStringLiteral("-i"), temp / "scan.png",
                                                         QStringLiteral("-pix_fmt"), QStringLiteral("rgb24")}));
    const FramePtr frame = Frame::load(url(temp / "scan.dpx"), {});
    EXPECT_EQ(frame->width(), 32);
    EXPECT_EQ(frame->height(), 24);
    EXPECT_EQ(frame->exr(), nullptr);
    // Code values as the scan holds them: the reader applies no curve.
    const auto pixel = *frame->pixel(31, 23);
    EXPECT_NEAR(pixel[0], 0x33 / 255.0, 1e-6);
    EXPECT_NEAR(pixel[1], 0x66 / 255.0, 1e-6);
    EXPECT_NEAR(pixel[2], 0x99 / 255.0, 1e-6);
    EXPECT_EQ(pixel[3], 1.0F);
}

TEST_F(FrameLoad, FilesNoReaderTakesFailWithTheirMessages)
{
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(temp / "whole.png"));
    QFile whole(temp / "whole.png");
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // 40 bytes keep the PNG signature (8) and the whole header chunk (25) but only 7 bytes of what
    // follows, so the file still starts like a PNG.
    temp.file(QStringLiteral("cut.png"), whole.read(40));
    const QString exr = layeredExr(QStringLiteral("full.exr"), Imf::HALF);
    QFile full(exr);
    ASSERT_TRUE(full.open(QIODevice::ReadOnly));
    // The header stays whole and the end of the file goes, so the file is still recognised as
    // OpenEXR and the message says damaged, not unsupported.
    temp.file(QStringLiteral("cut.exr"), full.read(full.size() - 20));
    temp.file(QStringLiteral("notes.xyz"), "plain words, no picture");
    temp.file(QStringLiteral("small.dpx"), "SDPX too short");
    temp.folder(QStringLiteral("folder.png"));

    struct Case {
        const char* name;
        QString file;
        QString message;
    };
    const Case cases[] = {
        {"cut picture", QStringLiteral("cut.png"), QStringLiteral("Unsupported EXR: png")},
        {"text", QStringLiteral("notes.xyz"), QStringLiteral("Unsupported EXR: xyz")},
        {"folder", QStringLiteral("folder.png"), QStringLiteral("Unsupported EXR: png")},
        {"DPX the film reader leaves", QStringLiteral("small.dpx"), QStringLiteral("Unsupported EXR: dpx")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failure(temp / c.file), c.message);
    }
    EXPECT_TRUE(failure(temp / "cut.exr").startsWith(QStringLiteral("Damaged EXR: ")));
    // A file that is not there is a system error and not a format error, whichever extension it
    // has.
    EXPECT_THROW(Frame::load(url(temp / "missing.png"), {}), PosixError);
    EXPECT_THROW(Frame::load(url(temp / "missing.exr"), {}), PosixError);
}

TEST(Frame, PixelAnswersInsideThePictureOnly)
{
    std::vector<float> pixels(3 * 2 * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = float(i);
    // Each float equals its own index, so the expected numbers give the layout: pixel (x, y)
    // starts at (y * 3 + x) * 4, which is 20 for (2, 1).
    const Frame frame(3, 2, pixels, QUrl(), 0);
    EXPECT_EQ(frame.pixel(0, 0), (std::array<float, 4>{0, 1, 2, 3}));
    EXPECT_EQ(frame.pixel(2, 1), (std::array<float, 4>{20, 21, 22, 23}));
    EXPECT_EQ(frame.pixel(1, 1), (std::array<float, 4>{16, 17, 18, 19}));
    // Each probe is one step past one edge. Without a check on x, (3, 0) would give the index of
    // pixel (0, 1) and pass for a valid answer.
    for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 2}})
        EXPECT_FALSE(frame.pixel(x, y)) << x << "," << y;
}

} // namespace
} // namespace tarnwick
