/*
 * Checks what the readers tell of real picture, video and PDF files, and that unreadable ones give
 * an empty result. Fixtures are made on the spot by Qt, ffmpeg or libheif with known sizes,
 * resolutions and profiles, then read back through readImageInfo(), readVideoInfo() or
 * readDocInfo(). Some PNGs are then altered byte by byte, so that only their head can supply the
 * answer. Named pipes, a device and dangling links stand for paths that must not be waited on or
 * read without end.
 */
#include "media/images/HeifImages.h"
#include "media/info/MediaInfoReaders.h"

#include "support/MediaFixtures.h"
#include "support/TempFolder.h"

#include <QColorSpace>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <zlib.h>

namespace tarnwick::MediaInfoReaders {
namespace {

constexpr double kMetresPerInch = 0.0254;

// The CRC-32 of a PNG chunk.
quint32 chunkCrc(QByteArrayView bytes)
{
    // The checksum covers the chunk's type and data but not its length field, so the caller passes
    // exactly those bytes. Zero is zlib's starting value.
    return quint32(::crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers: 60000 is 0xEA60 and
// becomes 00 EA-free high bytes 00 00, then EA 60. The array must already reach to at + 4, as
// nothing is inserted.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value)
{
    for (int shift = 24, offset = 0; shift >= 0; shift -= 8, ++offset)
        bytes[at + offset] = char((value >> shift) & 0xFF);
}

// Writes the fixtures into the temporary folder and hands back their paths, ready to be passed to
// a reader.
class MediaInfoReadersTest : public test::TempFolderTest {
protected:
    // A picture written by Qt at `dpi` with a colour profile of that name.
    QString picture(const QString& name, QImage image, int dpi, const QString& profile = {})
    {
        image.setDotsPerMeterX(int(std::lround(dpi / kMetresPerInch)));
        image.setDotsPerMeterY(int(std::lround(dpi / kMetresPerInch)));
        if (!profile.isEmpty()) {
            // Only the description is changed; the colours stay those of Adobe RGB. The test can
            // thus look for a name that no built-in profile supplies. Without a name the image
            // gets no colour space at all.
            QColorSpace space(QColorSpace::AdobeRgb);
            space.setDescription(profile);
            image.setColorSpace(space);
        }
        const QString path = temp / name;
        // The file format follows from the suffix of the name, so the same helper writes both PNG
        // and JPEG.
        QImageWriter writer(path);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return path;
    }

    // Runs ffmpeg with the given arguments and returns an empty path when that fails, so the
    // reader's result is what then fails in the test. It also serves for a still picture and a
    // sound file.
    QString video(const QString& name, const QStringList& arguments)
    {
        const QString path = temp / name;
        return test::makeWithFfmpeg(path, arguments) ? path : QString();
    }

    QString pdf(const QString& name, QPageLayout::Orientation orientation, int pages)
    {
        const QString path = temp / name;
        QPdfWriter writer(path);
        // Size and orientation are set before the painter starts, because starting it opens the
        // first page with the layout then in force.
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(orientation);
        QPainter painter(&writer);
        // Counts from 1 because the first page is already open: for 3 pages, newPage() runs twice.
        // On return the painter is destroyed before the writer, which completes the file.
        for (int page = 1; page < pages; ++page)
            writer.newPage();
        return path;
    }
};

TEST_F(MediaInfoReadersTest, APictureTellsItsSizeResolutionProfileAndPixelFormat)
{
    QImage rgb(40, 30, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    const std::optional<ImageInfo> png = readImageInfo(picture("print.png", rgb, 300, "Studio RGB"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->pixelWidth, 40);
    EXPECT_EQ(png->pixelHeight, 30);
    EXPECT_EQ(png->dpi, 300);
    EXPECT_EQ(png->profile, "Studio RGB");
    EXPECT_EQ(png->colorModel, "RGB");
    EXPECT_EQ(png->bitDepth, 8);
    EXPECT_FALSE(png->hasAlpha);

    // Long and thin with 16 bits a channel: a reader that took its facts from a shrunken or 8-bit
    // decode would miss the width of 5000 or the depth.
    QImage deep(5000, 20, QImage::Format_RGBA64);
    deep.fill(QColor(0, 0, 255, 128));
    const std::optional<ImageInfo> wide = readImageInfo(picture("deep.png", deep, 72));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->pixelWidth, 5000) << "the size as stored, not the decoded pixel's";
    EXPECT_EQ(wide->dpi, 72) << "the resolution as stored, however large the picture";
    EXPECT_EQ(wide->colorText(), "RGB · 16 bit · alpha");
    EXPECT_FALSE(wide->profile);

    QImage large(3000, 2000, QImage::Format_RGB32);
    large.fill(Qt::green);
    const std::optional<ImageInfo> poster = readImageInfo(picture("poster.png", large, 300, "Studio RGB"));
    ASSERT_TRUE(poster);
    EXPECT_EQ(poster->dpi, 300) << "not scaled with a smaller decode";
    EXPECT_EQ(poster->profile, "Studio RGB");

    QImage grey(64, 48, QImage::Format_Grayscale8);
    grey.fill(128);
    const std::optional<ImageInfo> jpeg = readImageInfo(picture("scan.jpg", grey, 600));
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->dpi, 600);
    EXPECT_EQ(jpeg->colorModel, "Gray");
}

TEST_F(MediaInfoReadersTest, APictureThatStoresNoResolutionHasNone)
{
    // Made by ffmpeg, because picture() always sets a resolution and so can't produce a file
    // without one.
    const QString path = video("plain.png", {"-f", "lavfi", "-i", "color=c=green:s=16x8", "-frames:v", "1"});
    const std::optional<ImageInfo> info = readImageInfo(path);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pixelWidth, 16);
    EXPECT_FALSE(info->dpi);
}

TEST_F(MediaInfoReadersTest, ADamagedPictureAndAPipeGiveNothing)
{
    // The signature is a true PNG one, so the file passes for a PNG by its first bytes and fails
    // only at the chunks that should follow.
    EXPECT_FALSE(readImageInfo(temp.file("broken.png", "\x89PNG\r\n\x1a\nnot really")));
    EXPECT_FALSE(readImageInfo(temp.file("empty.jpg")));
    EXPECT_FALSE(readImageInfo(temp / "missing.png"));

    // Opening a pipe for plain reading blocks until someone opens it for writing, and nobody does
    // here. The time limit below also catches a reader that waits for a while and then gives up.
    const QString pipe = temp / "pipe.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(readImageInfo(pipe)) << "a named pipe is never waited on";
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(MediaInfoReadersTest, ALinkTellsTheFactsOfTheFileItLeadsTo)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::red);
    // On Unix QFile::link makes a symbolic link, so a reader that looked at the link itself would
    // find no regular file.
    ASSERT_TRUE(QFile::link(picture("real.png", image, 300), temp / "link.png"));
    const std::optional<ImageInfo> still = readImageInfo(temp / "link.png");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->pixelWidth, 8);
    EXPECT_EQ(still->dpi, 300);

    const QString mp4 = video("clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x36:duration=1:rate=25", "-c:v",
                                           "libx264", "-pix_fmt", "yuv420p"});
    ASSERT_TRUE(QFile::link(mp4, temp / "link.mp4"));
    const std::optional<VideoInfo> moving = readVideoInfo(temp / "link.mp4");
    ASSERT_TRUE(moving);
    EXPECT_EQ(moving->width, 64);

    ASSERT_TRUE(QFile::link(pdf("brief.pdf", QPageLayout::Portrait, 2), temp / "link.pdf"));
    EXPECT_EQ(readDocInfo(temp / "link.pdf").pages, 2);

    // What the link leads to decides: nothing, a pipe or a device tells nothing.
    const QString pipe = temp / "pipe.png";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // Three targets fail in different ways: the first doesn't exist, the pipe would block, and
    // /dev/zero never ends. The link names all end in .png, so the suffix alone can't be what
    // turns them away.
    for (const QString& target : {temp / "gone.png", pipe, QStringLiteral("/dev/zero")}) {
        const QString link = temp / ("to " + target.section(u'/', -1) + ".png");
        ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
        EXPECT_FALSE(readImageInfo(link)) << target.toStdString();
    }
}

TEST_F(MediaInfoReadersTest, APictureDeclaringMorePixelsThanItsFileHoldsTellsItsSizeFromItsHead)
{
    // A PNG head that declares 60000 × 60000 pixels, with almost no data.
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The one-pixel picture supplies a well-formed file with its resolution stored; only the
    // declared size is forged afterwards.
    QFile seed(picture("seed.png", image, 300));
    ASSERT_TRUE(seed.open(QIODevice::ReadOnly));
    QByteArray png = seed.readAll();
    // The IHDR width and height follow the 8-byte signature, the length and
    // the type; its CRC follows its 13 bytes of data.
    putBigEndian(png, 16, 60000);
    putBigEndian(png, 20, 60000);
    // Bytes 12 to 28 are the type (4) and the data (13), and the checksum sits at 29. It must be
    // worked out after both sizes are written, or the head would be rejected as damaged. Decoded
    // at 4 bytes a pixel, this picture would need 14.4 GB.
    putBigEndian(png, 29, chunkCrc(QByteArrayView(png).sliced(12, 17)));
    const std::optional<ImageInfo> info = readImageInfo(temp.file("bomb.png", png));
    ASSERT_TRUE(info) << "the head alone tells the size";
    EXPECT_EQ(info->pixelWidth, 60000);
    EXPECT_EQ(info->dpi, 300) << "and the resolution, with nothing decoded";
}

TEST_F(MediaInfoReadersTest, APngsHeadGivesTheResolutionAndProfileThatDecodingItGives)
{
    // One picture to write: its pixel format, its colour space if it gets one, and its resolution.
    // The expected values are not listed, as they come from decoding the written file with Qt.
    struct Case {
        const char* name;
        QImage::Format format;
        std::optional<QColorSpace::NamedColorSpace> space;
        int dpi;
    };
    const Case cases[] = {
        {"rgb-adobe.png", QImage::Format_RGB32, QColorSpace::AdobeRgb, 300},
        {"alpha-p3.png", QImage::Format_ARGB32, QColorSpace::DisplayP3, 144},
        {"grey-plain.png", QImage::Format_Grayscale8, std::nullopt, 96},
        {"palette-srgb.png", QImage::Format_Indexed8, QColorSpace::SRgb, 72},
        {"deep-prophoto.png", QImage::Format_RGBA64, QColorSpace::ProPhotoRgb, 600},
        {"linear.png", QImage::Format_RGB32, QColorSpace::SRgbLinear, 1200},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        QImage image(33, 21, test.format);
        // An indexed image needs its colour table first, and fill() then takes an index: 1 picks
        // the second colour.
        if (test.format == QImage::Format_Indexed8) {
            image.setColorTable({qRgb(10, 20, 30), qRgb(200, 100, 0)});
            image.fill(1);
        } else {
            image.fill(QColor(20, 120, 220, 200));
        }
        image.setDotsPerMeterX(int(std::lround(test.dpi / kMetresPerInch)));
        image.setDotsPerMeterY(int(std::lround(test.dpi / kMetresPerInch)));
        if (test.space)
            image.setColorSpace(QColorSpace(*test.space));
        const QString path = temp / test.name;
        ASSERT_TRUE(image.save(path, "PNG"));

        const QImage decoded = QImageReader(path).read();
        ASSERT_FALSE(decoded.isNull());
        // A new image shows Qt's default resolution. A decoded value equal to it is taken as none,
        // since the decoded image can't tell the two apart. Where that default is 96 dpi, both
        // sides are 3780 dots per metre in the grey row, and the reader is expected to give none
        // as well.
        const QImage fresh(1, 1, QImage::Format_ARGB32);
        const std::optional<qint64> decodedDpi =
            decoded.dotsPerMeterX() == fresh.dotsPerMeterX()
                ? std::nullopt
                : std::optional(qint64(std::round(decoded.dotsPerMeterX() * kMetresPerInch)));
        const QString decodedProfile = decoded.colorSpace().isValid() ? decoded.colorSpace().description() : QString();

        const std::optional<ImageInfo> info = readImageInfo(path);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->dpi, decodedDpi);
        // An absent profile and an empty description count as equal here, which is what the grey
        // row without a colour space relies on.
        EXPECT_EQ(info->profile.value_or(QString()), decodedProfile);
    }
}

TEST_F(MediaInfoReadersTest, APngWhosePixelDataIsDamagedStillTellsWhatItsHeadSays)
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QFile written(picture("damaged.png", image, 300, "Studio RGB"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QByteArray png = written.readAll();
    // Closed because the same file name is written again further down with the altered bytes.
    written.close();
    // Garbage in place of the compressed pixels: no decode gets through.
    const qsizetype pixels = png.indexOf("IDAT") + 4;
    // The pixel data begins right after the four letters of the chunk type. Had they not been
    // found, indexOf() would give -1 and the sum 3, which this check stops before the wrong bytes
    // are overwritten.
    ASSERT_GT(pixels, 4);
    for (qsizetype at = pixels; at < pixels + 16; ++at)
        png[at] = char(0xFF);
    // Proves that Qt can't decode these bytes, so whatever the reader tells below can't come from
    // decoded pixels.
    ASSERT_TRUE(QImageReader(temp.file("check.png", png)).read().isNull()) << "the fixture must not decode";

    const std::optional<ImageInfo> info = readImageInfo(temp.file("damaged.png", png));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pixelWidth, 64);
    EXPECT_EQ(info->dpi, 300);
    EXPECT_EQ(info->profile, "Studio RGB");
}

TEST_F(MediaInfoReadersTest, HeifPicturesAreReadThroughLibheif)
{
    QImage image(48, 32, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // An HEVC encoder is an optional part of libheif, so an empty result skips the test instead of
    // failing it.
    const std::optional<QByteArray> heic = HeifImages::encode(image, HeifImages::Codec::hevc, 60);
    if (!heic)
        GTEST_SKIP() << "this libheif has no HEVC encoder";
    const std::optional<ImageInfo> info = readImageInfo(temp.file("photo.heic", *heic));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->pixelWidth, 48);
    EXPECT_EQ(info->pixelHeight, 32);
    EXPECT_EQ(info->bitDepth, 8);
    EXPECT_FALSE(info->hasAlpha);
}

TEST_F(MediaInfoReadersTest, AVideoTellsItsShownSizeRateDurationAndCodec)
{
    const QString mp4 = video("clip.mp4", {"-f", "lavfi", "-i", "testsrc=size=64x36:duration=1:rate=25", "-c:v",
                                           "libx264", "-pix_fmt", "yuv420p"});
    const std::optional<VideoInfo> info = readVideoInfo(mp4);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->width, 64);
    EXPECT_EQ(info->height, 36);
    EXPECT_DOUBLE_EQ(info->fps, 25);
    // One frame at 25 fps lasts 0.04 s, so the tolerance lets the container's duration be off by a
    // single frame.
    EXPECT_NEAR(info->duration, 1.0, 0.05);
    EXPECT_EQ(info->codec, "avc1");

    // The stream is copied, not encoded again: the stored frames stay 64 × 36 and only the
    // rotation is added, so the reader has to swap the sides itself.
    const QString upright = video("upright.mp4", {"-i", mp4, "-c", "copy", "-metadata:s:v:0", "rotate=90"});
    const std::optional<VideoInfo> turned = readVideoInfo(upright);
    ASSERT_TRUE(turned);
    EXPECT_EQ(turned->width, 36) << "the size as shown, after the display matrix";
    EXPECT_EQ(turned->height, 64);

    // The very same stream in another container, so the different codec name comes from the
    // container and not from the video.
    const QString mkv = video("clip.mkv", {"-i", mp4, "-c", "copy"});
    const std::optional<VideoInfo> matroska = readVideoInfo(mkv);
    ASSERT_TRUE(matroska);
    EXPECT_EQ(matroska->codec, "h264") << "a container without tags names the codec";
}

TEST_F(MediaInfoReadersTest, FilesWithoutAVideoTrackGiveNothing)
{
    // A sound file opens as valid media yet has no picture track, unlike the plain text below,
    // which can't be opened as media at all.
    const QString sound = video("tone.m4a", {"-f", "lavfi", "-i", "sine=duration=1"});
    EXPECT_FALSE(readVideoInfo(sound));
    EXPECT_FALSE(readVideoInfo(temp.file("fake.mp4", "not a movie at all")));
    const QString pipe = temp / "pipe.mov";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(readVideoInfo(pipe));
}

TEST_F(MediaInfoReadersTest, APdfTellsItsPagesAndItsFirstPageAsShown)
{
    const DocInfo upright = readDocInfo(pdf("brief.pdf", QPageLayout::Portrait, 3));
    EXPECT_EQ(upright.pages, 3);
    ASSERT_TRUE(upright.widthPoints && upright.heightPoints);
    // A4 is 210 × 297 mm; at 72 points to 25.4 mm that is 595.28 × 841.89 points. Half a point of
    // tolerance also admits a page stored as 595 × 842.
    EXPECT_NEAR(*upright.widthPoints, 595.3, 0.5);
    EXPECT_NEAR(*upright.heightPoints, 841.9, 0.5);
    EXPECT_EQ(upright.sizeText(), "A4");

    // The arrow marks a page lying on its side, and the paper keeps its name although the sides
    // are swapped.
    EXPECT_EQ(readDocInfo(pdf("wide.pdf", QPageLayout::Landscape, 1)).sizeText(), "A4 ↔");

    const DocInfo broken = readDocInfo(temp.file("broken.pdf", "%PDF-1.4 nothing else"));
    EXPECT_EQ(broken, DocInfo()) << "a PDF that does not open tells nothing";
}

} // namespace
} // namespace tarnwick::MediaInfoReaders
